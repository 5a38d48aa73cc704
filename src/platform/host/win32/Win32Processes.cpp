// Running processes on Windows: each process's image from a Toolhelp32 snapshot, shown by its
// full path where the process lets us ask for it, else by the bare file name the snapshot holds
// (a process of another user or a protected one), which then decides alone.

#include "ProcessList.h"
#include "Processes.h"

#include "Win32SystemCalls.h"
#include "Win32Text.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>

namespace {

// The longest path the wide calls take, in UTF-16 units.
constexpr DWORD LongestPath = 32768;

std::wstring FullImagePath(DWORD processId, std::wstring& buffer) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr)
        return {};
    DWORD size = static_cast<DWORD>(buffer.size());
    const bool known = ::QueryFullProcessImageNameW(process, 0, buffer.data(), &size) != 0;
    ::CloseHandle(process);
    return known ? std::wstring(buffer.data(), size) : std::wstring();
}

} // namespace

std::vector<std::string> RunningPrograms() {
    std::vector<std::string> programs;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return programs;
    std::wstring buffer(LongestPath, L'\0');
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        std::wstring image = FullImagePath(entry.th32ProcessID, buffer);
        if (image.empty())
            image.assign(entry.szExeFile, ::wcsnlen(entry.szExeFile, MAX_PATH));
        if (!image.empty())
            programs.push_back(win32::Narrow(image));
    }
    ::CloseHandle(snapshot);
    return programs;
}

std::string ProgramPathAsShown(const std::string& cp932Path) {
    return win32::Narrow(win32::DecodeCp932(cp932Path.data(), cp932Path.size()));
}

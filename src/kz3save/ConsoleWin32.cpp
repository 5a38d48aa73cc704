// kz3save's console on Windows: the words of the wide command line in, and out either UTF-16 to a
// console (WriteConsoleW) or UTF-8 bytes to a file or a pipe (WriteFile), as a shell or a script
// reading it expects. Both straight to the handle, not through the C runtime's buffer, so that a
// failure is seen at the text that met it.

#include "Console.h"

#include "Win32CommandLine.h"
#include "Win32Text.h"

#include <windows.h>

#include <algorithm>

namespace {

TStreamState WriteToConsole(HANDLE console, std::string_view text) {
    const std::wstring wide = win32::Widen(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        // Older consoles refuse a large buffer; a pair of surrogates stays in one piece.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
        if (chunk < rest.size() && chunk > 1 && rest[chunk - 1] >= 0xD800 &&
            rest[chunk - 1] <= 0xDBFF)
            --chunk;
        DWORD written = 0;
        if (!::WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0 ||
            written > chunk)
            return TStreamState::Failed;
        rest.remove_prefix(written);
    }
    return TStreamState::Fine;
}

TStreamState WriteToFile(HANDLE file, std::string_view text) {
    // The same bytes as on Linux: no CR is put before each LF.
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, text.data(), chunk, &written, nullptr)) {
            const DWORD error = ::GetLastError();
            // The pipe's reader has closed its end.
            return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? TStreamState::ReaderGone
                                                                        : TStreamState::Failed;
        }
        if (written == 0 || written > chunk)
            return TStreamState::Failed;
        text.remove_prefix(written);
    }
    return TStreamState::Fine;
}

TStreamState Write(DWORD which, std::string_view text) {
    const HANDLE handle = ::GetStdHandle(which);
    // No stream at all (a process started without one) is a write that cannot be made.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return TStreamState::Failed;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode))
        return WriteToConsole(handle, text);
    return WriteToFile(handle, text);
}

} // namespace

std::vector<std::optional<std::string>> ConsoleArguments(int argc, char** argv) {
    // Split as the editor splits its own (Win32CommandLine.h).
    return win32::ArgumentWordsUtf8(argc, argv);
}

bool NamesALinkLoop(const std::string& name) {
    const std::wstring wide = win32::Widen(name);
    // \\.\ and \\?\ names are not probed: a probe of a pipe connects to its server.
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    if (wide.size() >= 3 && separator(wide[0]) && separator(wide[1]) &&
        (wide[2] == L'.' || wide[2] == L'?'))
        return false;
    // Windows gives up after 63 reparse points; a folder on the way that loops shows here, and
    // under Wine so does the file itself, whose links Wine follows.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ::GetLastError() == ERROR_CANT_RESOLVE_FILENAME;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return false;
    // The name itself is a link, which the attributes do not follow: whether it leads anywhere
    // only an open tells (for no access at all; the open rule has opened it already).
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return false;
    }
    return ::GetLastError() == ERROR_CANT_RESOLVE_FILENAME;
}

void TConsoleStreams::Out(std::string_view text) {
    if (OutWrites == TStreamState::Fine)
        OutWrites = Write(STD_OUTPUT_HANDLE, text);
}

void TConsoleStreams::Err(std::string_view text) {
    if (ErrWrites == TStreamState::Fine)
        ErrWrites = Write(STD_ERROR_HANDLE, text);
}

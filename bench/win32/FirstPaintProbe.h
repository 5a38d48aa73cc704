#pragma once
// Ends a window program at its window's first paint, the same way for the editor and for the
// bare window: a hook sees the first WM_PAINT of the thread, has every window of that top-level
// window drawn at once, writes the process's peak working set to the file KZ3_PROBE_REPORT names
// and ends the process. With KZ3_PROBE_HOLD set it waits that many milliseconds before ending, so
// that the picture can be taken.

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>

namespace probe {

inline bool Seen = false;

inline void AtPaint(HWND wnd, UINT message) {
    if (Seen || message != WM_PAINT)
        return;
    Seen = true;
    const HWND root = ::GetAncestor(wnd, GA_ROOT);
    ::RedrawWindow(root, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    if (const char* path = std::getenv("KZ3_PROBE_REPORT")) {
        if (std::FILE* report = std::fopen(path, "ab")) {
            std::fprintf(report, "peak_working_set %llu\n",
                         static_cast<unsigned long long>(counters.PeakWorkingSetSize));
            // What is loaded by then, to see where the difference lies.
            if (std::getenv("KZ3_PROBE_MODULES") != nullptr) {
                HMODULE modules[256];
                DWORD bytes = 0;
                ::K32EnumProcessModules(::GetCurrentProcess(), modules, sizeof modules, &bytes);
                for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 256; ++i) {
                    char name[MAX_PATH] = {};
                    ::GetModuleFileNameA(modules[i], name, MAX_PATH);
                    std::fprintf(report, "module %s\n", name);
                }
            }
            std::fclose(report);
        }
    }
    if (const char* hold = std::getenv("KZ3_PROBE_HOLD"))
        ::Sleep(static_cast<DWORD>(std::atoi(hold)));
    ::ExitProcess(0);
}

inline LRESULT CALLBACK Queued(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        AtPaint(message->hwnd, message->message);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

inline LRESULT CALLBACK Sent(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        AtPaint(message->hwnd, message->message);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Before any window is made.
inline void Install() {
    ::SetWindowsHookExW(WH_GETMESSAGE, Queued, nullptr, ::GetCurrentThreadId());
    ::SetWindowsHookExW(WH_CALLWNDPROC, Sent, nullptr, ::GetCurrentThreadId());
}

} // namespace probe

// Runs the editor as main() does, with seams set from the command line, so a test can watch a
// whole run from outside: its boxes, its releases and its exit code.
//   --report FILE    what happened is written to FILE (a window program has no console)
//   --fail-alloc N   the N-th heap request fails
//   --click BUTTON   once the loop runs, click Button1 … Button8 (again for each time given);
//                    boxes are answered OK
//   --close HOW      then close the window: button (終了), window (the title bar)
//   -- ARG…          the editor's own command line
// Once the loop runs it writes what the window shows. It also writes which of the DLLs loaded
// only when needed are there at the window's first paint, and when an open dialog shows (which
// it then cancels).

#include "Application.h"
#include "CommandLineWords.h"
#include "EditorMain.h"
#include "Heap.h"
#include "MessageBox.h"
#include "Unit1.h"
#include "Win32Native.h"
#include "Win32Text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
int FailAt = 0;
int Requests = 0;
int Releases = 0;
std::FILE* Report = nullptr;

void* Alloc(std::size_t size) {
    return ++Requests == FailAt ? nullptr : std::malloc(size);
}
void Free(void* block) {
    ++Releases;
    std::free(block);
}

// The system DLLs that only the open dialog or a drop needs, as "comdlg32 0 shell32 1".
std::string LoadedOnDemand() {
    std::string loaded;
    for (const wchar_t* dll : {L"comdlg32", L"shell32"}) {
        const std::wstring name(dll);
        loaded += (loaded.empty() ? "" : " ") + std::string(name.begin(), name.end()) +
                  (::GetModuleHandleW((name + L".dll").c_str()) != nullptr ? " 1" : " 0");
    }
    return loaded;
}

// The first WM_PAINT of any window, whether it comes from the queue or is sent (UpdateWindow).
bool Painted = false;
void SeePaint(UINT message) {
    if (!Painted && message == WM_PAINT) {
        Painted = true;
        std::fprintf(Report, "paint %s\n", LoadedOnDemand().c_str());
    }
}
LRESULT CALLBACK WatchQueuedPaint(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION)
        SeePaint(reinterpret_cast<const MSG*>(lParam)->message);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK WatchSentPaint(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION)
        SeePaint(reinterpret_cast<const CWPSTRUCT*>(lParam)->message);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Boxes are answered by the hook, so a dialog window is the open dialog.
LRESULT CALLBACK CancelDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        wchar_t name[16] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
        if (std::wstring(name) == L"#32770") {
            std::fprintf(Report, "dialog %s\n", LoadedOnDemand().c_str());
            wchar_t path[MAX_PATH] = {};
            ::GetModuleFileNameW(::GetModuleHandleW(L"comdlg32.dll"), path, MAX_PATH);
            wchar_t system[MAX_PATH] = {};
            ::GetSystemDirectoryW(system, MAX_PATH);
            std::fprintf(Report, "comdlg32 from the system folder %d\n",
                         ::lstrcmpiW(path, (std::wstring(system) + L"\\comdlg32.dll").c_str()) ==
                             0);
            ::PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND HandleOf(const TControl& control) {
    return static_cast<win32::TWin32Control*>(control.NativeControl())->WindowHandle();
}
} // namespace

int main(int argc, char** argv) {
    std::string close;
    std::vector<std::string> clicks;
    // The editor reads its words from the wide command line: it is told how many of the last
    // ones are its own, counted in the same splitting.
    std::vector<std::string> editorWords;
    const std::vector<std::wstring> words = SplitCommandLine(::GetCommandLineW());
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i] == L"--") {
            for (std::size_t j = i + 1; j < words.size(); ++j)
                editorWords.push_back(win32::Narrow(words[j]));
            break;
        }
    std::vector<char*> editorArguments{argv[0]};
    for (std::string& word : editorWords)
        editorArguments.push_back(word.data());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (i + 1 >= argc)
            break;
        if (std::strcmp(argv[i], "--report") == 0)
            Report = std::fopen(argv[++i], "wb");
        else if (std::strcmp(argv[i], "--fail-alloc") == 0)
            FailAt = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--close") == 0)
            close = argv[++i];
        else if (std::strcmp(argv[i], "--click") == 0)
            clicks.emplace_back(argv[++i]);
    }
    if (Report == nullptr)
        return 3;
    ::SetWindowsHookExW(WH_GETMESSAGE, WatchQueuedPaint, nullptr, ::GetCurrentThreadId());
    ::SetWindowsHookExW(WH_CALLWNDPROC, WatchSentPaint, nullptr, ::GetCurrentThreadId());
    ::SetWindowsHookExW(WH_CBT, CancelDialogs, nullptr, ::GetCurrentThreadId());
    SetHeapFunctions(Alloc, Free);
    SetMessageBoxHook([](const TMessageBoxCall& call) {
        std::fprintf(Report, "box %u %s|%s\n", call.Style, call.Title.c_str(), call.Text.c_str());
        return IDOK;
    });
    std::atexit([] {
        std::fprintf(Report, "released %d\n", Releases);
        std::fclose(Report);
    });
    int argCount = static_cast<int>(editorArguments.size());
    editorArguments.push_back(nullptr);
    return RunEditor(argCount, editorArguments.data(), [close, clicks](TApplication& application) {
        // After the command line's save, which the editor queued first.
        application.Queue([close, clicks] {
            std::fprintf(Report, "shown %d\n",
                         ::IsWindowVisible(::GetAncestor(HandleOf(*Form1->Button1), GA_ROOT)) ? 1
                                                                                              : 0);
            std::fprintf(Report, "title %s\n", Form1->Caption().c_str());
            std::fprintf(Report, "header %s\n", Form1->Label2->Caption().c_str());
            std::fprintf(Report, "selected %d\n", SaveSelected() ? 1 : 0);
            TButton* const buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3,
                                        Form1->Button4, Form1->Button5, Form1->Button6,
                                        Form1->Button7, Form1->Button8};
            for (const std::string& click : clicks)
                for (int i = 0; i < 8; ++i)
                    if (click == "Button" + std::to_string(i + 1))
                        ::SendMessageW(HandleOf(*buttons[i]), BM_CLICK, 0, 0);
            if (close == "button")
                ::SendMessageW(HandleOf(*Form1->Button2), BM_CLICK, 0, 0);
            else if (close == "window")
                ::SendMessageW(::GetAncestor(HandleOf(*Form1->Button1), GA_ROOT), WM_SYSCOMMAND,
                               SC_CLOSE, 0);
            // A second request must not release anything again.
            if (!close.empty())
                Form1->Close();
        });
    });
}

// The application object on Win32: the program's message loop (win32::TWin32Form::Run), calls
// queued through a message to a window of its own, exceptions from handlers shown under the title.

#include "Application.h"

#include "Win32Form.h"
#include "Win32Text.h"

#include <windows.h>

#include <shellapi.h>

#include <deque>
#include <stdexcept>

namespace {

constexpr wchar_t QueueClassName[] = L"Kz3Queue";
constexpr UINT QueuedCall = WM_APP + 1;

} // namespace

// A message-only window: what is posted to it waits in the thread's queue like any input, and
// every loop (the program's, a box's, a dialog's) dispatches it.
class TNativeApplication {
public:
    TNativeApplication() {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &TNativeApplication::WindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = QueueClassName;
        // A second application in one process (a test's) finds the class already there.
        if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw std::runtime_error("RegisterClassExW failed for the application");
        Wnd = ::CreateWindowExW(0, QueueClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
        if (Wnd == nullptr)
            throw std::runtime_error("CreateWindowExW failed for the application");
        ::SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TNativeApplication() { ::DestroyWindow(Wnd); }
    TNativeApplication(const TNativeApplication&) = delete;
    TNativeApplication& operator=(const TNativeApplication&) = delete;

    void Queue(std::function<void()> call) {
        Calls.push_back(std::move(call));
        ::PostMessageW(Wnd, QueuedCall, 0, 0);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TNativeApplication*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (self == nullptr || message != QueuedCall || self->Calls.empty())
            return ::DefWindowProcW(wnd, message, wParam, lParam);
        // One message per call, taken in the order they were queued.
        const std::function<void()> call = std::move(self->Calls.front());
        self->Calls.pop_front();
        try {
            if (call)
                call();
        } catch (const std::exception& error) {
            if (Application != nullptr)
                Application->ShowException(error);
        }
        return 0;
    }

    HWND Wnd = nullptr;
    std::deque<std::function<void()>> Calls;
};

TApplication::TApplication(int&, char**) : Native(new TNativeApplication) {
    Application = this;
    win32::TWin32Form::SetExceptionHandler(
        [this](const std::exception& error) { ShowException(error); });
}

TApplication::~TApplication() {
    win32::TWin32Form::SetExceptionHandler({});
    if (Application == this)
        Application = nullptr;
}

void TApplication::TNativeApplicationDeleter::operator()(TNativeApplication* application) const {
    delete application;
}

void TApplication::Initialize() {
    // The common controls are set up with the first form's window class.
}

void TApplication::Queue(std::function<void()> call) {
    Native->Queue(std::move(call));
}

void TApplication::Run() {
    if (Main == nullptr || Main->Closed())
        return;
    Main->Show();
    // The main form's window posts the quit when it goes, as Terminate does.
    win32::TWin32Form::Run();
}

void TApplication::Terminate() {
    // A nested loop (a box's) ends on the quit and posts it again for the loops outside it.
    ::PostQuitMessage(0);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    int count = 0;
    if (LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        // argv may be the end of the process's own (a driver passing on what follows its "--"):
        // its words are the last ones of the wide command line.
        const int first = argc >= 1 && argc <= count ? count - (argc - 1) : 1;
        for (int i = first; i < count; ++i)
            // Empty where the word cannot be spelt in UTF-8: refused, not read as another name.
            arguments.push_back(win32::NarrowExact(words[i]));
        ::LocalFree(words);
        return arguments;
    }
    // Only without memory for the wide words: the ANSI ones, in the system's code page.
    for (int i = 1; i < argc; ++i) {
        const int length = ::MultiByteToWideChar(CP_ACP, 0, argv[i], -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, argv[i], -1, wide.data(), length);
        wide.resize(wide.size() - 1);
        arguments.push_back(win32::Narrow(wide));
    }
    return arguments;
}

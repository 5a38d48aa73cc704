// The application object on Win32: the program's message loop (win32::TWin32Form::Run), calls
// queued through a message to a window of its own, exceptions from handlers shown under the title;
// and the command line's words and answers, which come before any window.

#include "Application.h"

#include "Win32CommandLine.h"
#include "Win32Form.h"
#include "Win32MessageBox.h"
#include "Win32Text.h"

#include <windows.h>

#include <deque>
#include <optional>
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
    for (const std::optional<std::string>& word : ProgramWords(argc, argv))
        arguments.push_back(word.value_or(std::string()));
    return arguments;
}

std::vector<std::optional<std::string>> ProgramWords(int argc, char** argv) {
    return win32::ArgumentWordsUtf8(argc, argv);
}

const char* SystemHelpWord() {
    // No file can be called that: '?' is not allowed in a Windows name.
    return "/?";
}

namespace {

// A handle someone gave the program: a file, a pipe, a console (a window program started from a
// shortcut, or from a console without a redirect, is given none).
bool Given(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool Write(HANDLE handle, std::string_view text) {
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        // UTF-16, so that Japanese shows right whatever the console's code page.
        const std::wstring wide = win32::Widen(text);
        DWORD written = 0;
        return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                               nullptr) != 0;
    }
    // The same UTF-8 bytes as on Linux, no CR put before each LF.
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
            written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

} // namespace

void AnswerCommandLine(const std::string& text, const std::string& title, bool error) {
    // A handle that cannot be written (one of the parent's console, no longer valid here) counts
    // as none.
    const HANDLE given = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (Given(given) && Write(given, text))
        return;
    // The shell does not wait for a window program: the prompt is already there, so the text
    // starts on a line of its own below it. AttachConsole is refused when the process has a
    // console already (Wine hands one down from a console parent): that one is written to.
    const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (attached || ::GetLastError() == ERROR_ACCESS_DENIED) {
        const HANDLE console =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = console != INVALID_HANDLE_VALUE && Write(console, "\n" + text);
        if (console != INVALID_HANDLE_VALUE)
            ::CloseHandle(console);
        if (attached)
            ::FreeConsole();
        if (written)
            return;
    }
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n')
        shown.pop_back();
    win32::MessageBoxUtf8(shown, title, error ? MB_ICONERROR : MB_ICONINFORMATION);
}

#pragma once
// A form on Win32, made from the form table that tools/formgen writes from the form file: a fixed
// top-level window (client area as the form says, minimise and close, no maximise, centred on its
// first show, the program's icon) holding comctl32 controls, each made by its own kind from its
// row (Win32Control.h). The form's pixels are those of a 96-DPI screen: the layout, the fonts
// and the client area are scaled by the window's DPI, and again when it moves to a monitor of
// another DPI (WM_DPICHANGED). The table's connections bind the controls' events to handlers by
// name, so a form class can hand its methods over by name.

#include "FormTable.h"
#include "Win32Controls.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

using THandlers = std::map<std::string, std::function<void()>, std::less<>>;

class TWin32Form {
public:
    // A button's key from the form file ("Ctrl+Z"): pressed anywhere in the window, it clicks
    // the button, unless the focus is in an edit, whose own undo and editing keys come first.
    struct TShortcut {
        UINT Key = 0;
        bool Ctrl = false;
        bool Shift = false;
        bool Alt = false;
        HWND Button = nullptr;
    };
    // Makes the window and every control, hidden. Throws std::runtime_error when the system
    // refuses a window, or the table names a class this back end does not know.
    explicit TWin32Form(std::span<const form::TRow> rows);
    ~TWin32Form();
    TWin32Form(const TWin32Form&) = delete;
    TWin32Form& operator=(const TWin32Form&) = delete;

    HWND WindowHandle() const { return Wnd; }
    const std::string& Name() const { return FormName; }
    // The DPI the window is laid out for.
    UINT Dpi() const { return CurrentDpi; }

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Centred on the work area the first time.
    void Show();
    // As the close button does: OnClose once, every waiting message box ended, the window gone.
    void Close();
    bool Closed() const { return IsClosed; }

    std::function<void()> OnClose;
    // One file dropped from outside, not a folder; its path in UTF-8.
    std::function<void(const std::string& path)> OnDropFile;

    // A control by its designer name, or null (also when it is of another class).
    template <class T> T* Find(std::string_view name) const {
        const auto at = ByName.find(name);
        return at == ByName.end() ? nullptr : dynamic_cast<T*>(at->second);
    }

    // Binds each connection to the handler of its name. Returns the connections it could not
    // bind ("Sender.Signal -> Handler"), which the caller treats as a broken form.
    std::vector<std::string> Bind(std::span<const form::TConnection> connections,
                                  const THandlers& handlers);

    // Makes `shortcut` click its button; a button adds its own as it is made.
    void AddShortcut(const TShortcut& shortcut) { Shortcuts.push_back(shortcut); }

    // The message loop of the program: until the quit that closing the form posts. Tab, the
    // arrow keys and the mnemonics move between the controls as in a dialog.
    static int Run();
    // Handles what is waiting and returns; false when a quit was among it (left in the queue).
    static bool ProcessMessages();
    // What a handler's exception is shown by; by default an error box with its text.
    static void SetExceptionHandler(std::function<void(const std::exception&)> handler);

private:
    static LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void MakeControl(const form::TRow& row, int id);
    // The font a row names, at the window's DPI; null when it names none.
    struct TFontName {
        std::string Family;
        int PointSize = 0;
    };
    HFONT FontFor(const std::optional<TFontName>& name);
    // The window at `dpi`: new fonts, every control where the form puts it at that DPI, the
    // client area scaled, the frame's top-left corner at `origin`.
    void ScaleTo(UINT dpi, POINT origin);
    // The window's size for the form's client area at `dpi`: with the frame the system gives at
    // that DPI, or with the frame it has now.
    SIZE FrameAt(UINT dpi) const;
    SIZE FrameHolding(UINT dpi) const;
    TWin32Control* ControlOf(HWND wnd) const;
    static std::function<void(const std::exception&)>& ExceptionHandler();

    HWND Wnd = nullptr;
    std::string FormName;
    UINT CurrentDpi = FormDpi;
    SIZE Client{};
    // The form's own font and each control's, as the form file names them.
    std::optional<TFontName> FormFontName;
    std::vector<std::optional<TFontName>> ControlFontNames; // by Controls' order
    HFONT FormFont = nullptr;
    bool Centred = false;
    bool IsClosed = false;
    std::vector<std::unique_ptr<TWin32Control>> Controls;
    std::map<std::string, TWin32Control*, std::less<>> ByName;
    std::map<HWND, TWin32Control*> ByWnd;
    HWND LastFocus = nullptr;
    std::map<std::string, HFONT, std::less<>> Fonts;
    std::wstring Texts;

    std::vector<TShortcut> Shortcuts;
    bool TakeShortcut(const MSG& message) const;
    bool TakeStrayWheel(const MSG& message) const;
    TWin32Control* OwnerOf(HWND wnd) const;
    friend bool TakeFormMessage(const MSG& message);
};

// A key that is a button's shortcut in the form it is meant for, clicked, or a wheel over a field
// or the selector that has not the focus, dropped; true when the message was taken so. Run and
// ProcessMessages do this; a message loop of its own (a test's) must too.
bool TakeFormMessage(const MSG& message);

} // namespace win32

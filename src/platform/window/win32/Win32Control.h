#pragma once
// A control of a form on Win32: the comctl32 window (or windows) behind one neutral control
// (Controls.h), made from its row of the form table. Each kind sits in a file of its own
// (Win32Label.cpp, Win32Button.cpp, …) with its creation, its behaviour, its messages and the
// neutral control over it; the form (Win32Form.h) makes each by the class its row names, from
// the table of kinds (Win32Controls.h), and routes each message to its control. Texts are UTF-8
// here and UTF-16 in the windows.

#include "Controls.h"
#include "FormTable.h"
#include "Win32Dpi.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the neutral controls hold: each win32::TWin32Control is one.
class TNativeControl {
public:
    virtual ~TNativeControl() = default;
};

namespace win32 {

class TWin32Form;

// Where a control is made: the form's window, the font its text is set in, its id (a second
// window of it takes the id + 1000), the form, for what a control adds to it, and the window's
// DPI, which the form's pixels are scaled by.
struct TCreation {
    HWND Parent = nullptr;
    HFONT Font = nullptr;
    int Id = 0;
    TWin32Form* Form = nullptr;
    UINT Dpi = FormDpi;

    // A visible child window at the row's place, `height` form pixels high, a tab stop when the
    // row has a place in the tab order, in the font, all scaled to the DPI. Throws
    // std::runtime_error when the system refuses it.
    HWND Child(const form::TRow& row, DWORD extended, const wchar_t* windowClass,
               const wchar_t* caption, DWORD style, int height) const;
};

class TWin32Control : public TNativeControl {
public:
    TWin32Control() = default;
    TWin32Control(const TWin32Control&) = delete;
    TWin32Control& operator=(const TWin32Control&) = delete;
    ~TWin32Control() override = default;

    HWND WindowHandle() const { return Wnd; }
    const std::string& Name() const { return ControlName; }

    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    // True also while a child of it (a combo box's field) has the focus.
    bool Focused() const;
    void SetFocus();

    // The neutral control over this one, which the form hands out.
    virtual std::unique_ptr<::TControl> MakeNeutral() = 0;
    // Binds its event of the form file's name (a connection's signal) to `handler`; false when it
    // has none of that name.
    virtual bool Bind(std::string_view /*signal*/, const std::function<void()>& /*handler*/) {
        return false;
    }
    // The windows whose messages are this control's.
    virtual std::vector<HWND> Windows() const { return {Wnd}; }

protected:
    friend class TWin32Form;
    // WM_COMMAND's notification code for this control.
    virtual void Command(WORD) {}
    // WM_NOTIFY for this control; `handled` set when the result is the control's answer.
    virtual LRESULT Notify(const NMHDR&, bool& handled) {
        handled = false;
        return 0;
    }
    // WM_CTLCOLORSTATIC for this control: its brush, or null for the system's colours.
    virtual HBRUSH ColorStatic(HDC) { return nullptr; }
    // Its windows are gone: whatever still holds it gets null handles, which every call refuses,
    // never a handle the system has given to another window since.
    virtual void Detach() { Wnd = nullptr; }
    // The window has moved to a monitor of another DPI: the control in its new font, at the
    // form's rectangle scaled to `dpi`.
    virtual void Rescale(UINT dpi, HFONT font);

    // The window made for `row` at `dpi`.
    void Adopt(HWND wnd, const form::TRow& row, UINT dpi);
    // The form's rectangle of the control at its DPI, `height` form pixels high.
    void PlaceAt(int height) const;

    HWND Wnd = nullptr;
    std::string ControlName;
    form::TRect Place{};
    UINT Dpi = FormDpi;
};

// The window's whole text.
std::wstring WindowText(HWND wnd);

// The control behind a neutral one: the form wraps each in the neutral class of its own kind,
// so the cast holds.
template <class T> T& NativeOf(const ::TControl& control) {
    return static_cast<T&>(*control.NativeControl());
}

} // namespace win32

#include "Win32Form.h"

#include "Form.h"
#include "Language.h"
#include "OpenDialog.h"
#include "Win32Dialogs.h"
#include "Win32Dpi.h"
#include "Win32Fonts.h"
#include "Win32Native.h"
#include "Win32SystemLibrary.h"
#include "Win32Text.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace win32 {

namespace {

constexpr wchar_t FormClassName[] = L"Kz3Form";
// The program's icon, by the resource id the resource script gives it.
constexpr int IconId = 1;
// Control ids start above IDOK and IDCANCEL, which the dialog keys send on Enter and Escape.
constexpr int FirstControlId = 100;

constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Files can be dropped on it from the start; shell32, which reads a drop, is loaded by the first.
constexpr DWORD FormExtendedStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// A text of the form in the program's language: the form's name is its catalogue context, as
// uic makes it on Qt.
const char* Shown(const char* form, const char* text) {
    return text != nullptr && form != nullptr ? Translate(form, text) : text != nullptr ? text : "";
}

void RegisterFormClass() {
    static bool registered = false;
    if (registered)
        return;
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = FormClassName;
    const auto icon = [instance](int size) {
        auto* image = ::LoadImageW(instance, MAKEINTRESOURCEW(IconId), IMAGE_ICON, size, size, 0);
        return image != nullptr ? static_cast<HICON>(image) : ::LoadIconW(nullptr, IDI_APPLICATION);
    };
    windowClass.hIcon = icon(::GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = icon(::GetSystemMetrics(SM_CXSMICON));
    if (::RegisterClassExW(&windowClass) == 0)
        Fail("RegisterClassExW failed");
    registered = true;
}

bool IsForm(HWND wnd) {
    wchar_t name[32] = {};
    return wnd != nullptr && ::GetClassNameW(wnd, name, 32) > 0 &&
           std::wstring_view(name) == FormClassName;
}

} // namespace

bool TakeFormMessage(const MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool wheel = message.message == WM_MOUSEWHEEL || message.message == WM_MOUSEHWHEEL;
    if (!key && !wheel)
        return false;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (!IsForm(root))
        return false;
    const auto* form =
        reinterpret_cast<const TWin32Form*>(::GetWindowLongPtrW(root, GWLP_USERDATA));
    if (form == nullptr)
        return false;
    return key ? form->TakeShortcut(message) : form->TakeStrayWheel(message);
}

namespace {

bool Dispatch(MSG& message) {
    if (message.message == WM_QUIT)
        return false;
    if (TakeFormMessage(message))
        return true;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (IsForm(root) && ::IsDialogMessageW(root, &message))
        return true;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

} // namespace

TWin32Form::TWin32Form(std::span<const form::TRow> rows) {
    RegisterFormClass();
    const auto formSpec = std::find_if(rows.begin(), rows.end(),
                                       [](const form::TRow& c) { return c.Parent == nullptr; });
    if (formSpec == rows.end() || !formSpec->Geometry)
        Fail("the form table has no form");
    FormName = formSpec->Name;

    Client = {formSpec->Geometry->Width, formSpec->Geometry->Height};
    // Made at the form's size; where the monitor it lands on is not at 96 DPI, scaled to it.
    RECT frame{0, 0, Client.cx, Client.cy};
    ::AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExtendedStyle);
    const std::wstring title = Widen(Shown(formSpec->Name, formSpec->Text));
    Wnd =
        ::CreateWindowExW(FormExtendedStyle, FormClassName, title.c_str(), FormStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                          nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (Wnd == nullptr)
        Fail("CreateWindowExW failed for the form");
    CurrentDpi = WindowDpi(Wnd);
    if (CurrentDpi != FormDpi) {
        const SIZE size = FrameHolding(CurrentDpi);
        ::SetWindowPos(Wnd, nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWin32Form::WindowProc));
    // What the fonts must draw: every text of the form, and the digits and signs of the dates
    // and amounts it shows.
    Texts = L"0123456789,.-/:()% ";
    for (const form::TRow& row : rows) {
        if (row.Text != nullptr)
            Texts += Widen(row.Text);
        for (const char* item : row.Items)
            Texts += Widen(item != nullptr ? item : "");
        for (const form::TColumn& column : row.Columns)
            Texts += Widen(column.Text != nullptr ? column.Text : "");
    }
    if (formSpec->Font && formSpec->Font->Family != nullptr)
        FormFontName = TFontName{formSpec->Font->Family, formSpec->Font->PointSize};
    FormFont = FontFor(FormFontName);
    if (FormFont != nullptr)
        ::SendMessageW(Wnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont), FALSE);

    // Tab and the arrow keys go through the children in the order they were made, so the tab
    // stops are made first, in their tab order; the rest keep the order of the form file.
    std::vector<const form::TRow*> order;
    for (const form::TRow& row : rows)
        if (&row != &*formSpec)
            order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const form::TRow* a, const form::TRow* b) {
        const int left = a->TabOrder.value_or(1 << 30);
        const int right = b->TabOrder.value_or(1 << 30);
        return left < right;
    });
    int id = FirstControlId;
    for (const form::TRow* row : order)
        MakeControl(*row, id++);
}

TWin32Form::~TWin32Form() {
    if (Wnd != nullptr) {
        // Not a close: no OnClose and no quit for a form that goes with its owner.
        ::SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
        ::DestroyWindow(Wnd);
    }
    for (const auto& [name, font] : Fonts)
        ::DeleteObject(font);
}

HFONT TWin32Form::FontFor(const std::optional<TFontName>& name) {
    if (!name)
        return nullptr;
    // The form is laid out in pixels: its 9 points are the 12 pixels they are on a 96-dpi
    // screen, scaled with the rest of the layout.
    const int pixels = Scaled((name->PointSize * 96 + 36) / 72, CurrentDpi);
    const std::string key = name->Family + "/" + std::to_string(pixels);
    if (const auto known = Fonts.find(key); known != Fonts.end())
        return known->second;
    // By what is installed and can draw the form's texts, whatever the system's language.
    HFONT font = MakeFont(DrawableFace(Widen(name->Family), Texts), pixels);
    if (font != nullptr)
        Fonts.emplace(key, font);
    return font;
}

SIZE TWin32Form::FrameAt(UINT dpi) const {
    return FrameSize({Scaled(Client.cx, dpi), Scaled(Client.cy, dpi)}, FormStyle, FormExtendedStyle,
                     dpi);
}

SIZE TWin32Form::FrameHolding(UINT dpi) const {
    // The frame the window has now, at the DPI it is drawn at now: by the time WM_DPICHANGED
    // comes, the system draws the frame at the new DPI.
    RECT frame{};
    RECT client{};
    if (::IsIconic(Wnd) || !::GetWindowRect(Wnd, &frame) || !::GetClientRect(Wnd, &client))
        return FrameAt(dpi);
    return {Scaled(Client.cx, dpi) + (frame.right - frame.left) - client.right,
            Scaled(Client.cy, dpi) + (frame.bottom - frame.top) - client.bottom};
}

void TWin32Form::ScaleTo(UINT dpi, POINT origin) {
    CurrentDpi = dpi;
    std::map<std::string, HFONT, std::less<>> old;
    old.swap(Fonts);
    FormFont = FontFor(FormFontName);
    if (FormFont != nullptr)
        ::SendMessageW(Wnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont), FALSE);
    const SIZE size = FrameHolding(dpi);
    ::SetWindowPos(Wnd, nullptr, origin.x, origin.y, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const HFONT font = FontFor(ControlFontNames[i]);
        Controls[i]->Rescale(dpi, font != nullptr ? font : FormFont);
    }
    // The controls hold the new fonts now.
    for (const auto& [key, font] : old)
        ::DeleteObject(font);
    ::RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TWin32Form::MakeControl(const form::TRow& row, int id) {
    const std::string cls = row.Class != nullptr ? row.Class : "";
    if (cls == "TOpenDialog") {
        // A component, not a window: the neutral form (Form.h) makes it.
        return;
    }
    if (!row.Geometry)
        Fail(std::string("no geometry for ") + row.Name);
    const auto kind = std::find_if(std::begin(ControlKinds), std::end(ControlKinds),
                                   [&cls](const TControlKind& k) { return cls == k.FormClass; });
    if (kind == std::end(ControlKinds))
        Fail("a control this back end does not make: " + cls + " " + row.Name);
    // The control is made from its texts in the program's language; the stock names (Items) are
    // the game's own and stay.
    form::TRow shown = row;
    if (row.Text != nullptr)
        shown.Text = Shown(row.Parent, row.Text);
    std::vector<form::TColumn> columns(row.Columns.begin(), row.Columns.end());
    for (form::TColumn& column : columns)
        column.Text = Shown(row.Parent, column.Text);
    shown.Columns = columns;
    std::optional<TFontName> fontName;
    if (row.Font && row.Font->Family != nullptr)
        fontName = TFontName{row.Font->Family, row.Font->PointSize};
    const HFONT font = FontFor(fontName);
    std::unique_ptr<TWin32Control> control =
        kind->Create(shown, {Wnd, font != nullptr ? font : FormFont, id, this, CurrentDpi});
    ByName.emplace(row.Name, control.get());
    for (HWND wnd : control->Windows())
        ByWnd.emplace(wnd, control.get());
    Controls.push_back(std::move(control));
    ControlFontNames.push_back(std::move(fontName));
}

std::string TWin32Form::Caption() const {
    const int length = ::GetWindowTextLengthW(Wnd);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int copied = ::GetWindowTextW(Wnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return Narrow(text);
}

void TWin32Form::SetCaption(std::string_view caption) {
    ::SetWindowTextW(Wnd, Widen(caption).c_str());
}

void TWin32Form::Show() {
    if (Wnd == nullptr)
        return;
    if (!Centred) {
        Centred = true;
        RECT frame{};
        ::GetWindowRect(Wnd, &frame);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (::GetMonitorInfoW(::MonitorFromWindow(Wnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
            const RECT& area = monitor.rcWork;
            const int width = frame.right - frame.left;
            const int height = frame.bottom - frame.top;
            ::SetWindowPos(Wnd, nullptr, area.left + (area.right - area.left - width) / 2,
                           area.top + (area.bottom - area.top - height) / 2, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ::ShowWindow(Wnd, SW_SHOW);
    ::UpdateWindow(Wnd);
}

void TWin32Form::Close() {
    if (Wnd != nullptr)
        ::SendMessageW(Wnd, WM_CLOSE, 0, 0);
}

std::vector<std::string> TWin32Form::Bind(std::span<const form::TConnection> connections,
                                          const THandlers& handlers) {
    std::vector<std::string> unbound;
    for (const form::TConnection& connection : connections) {
        const std::string sender = connection.Sender != nullptr ? connection.Sender : "";
        const std::string signal = connection.Signal != nullptr ? connection.Signal : "";
        const std::string name = connection.Handler != nullptr ? connection.Handler : "";
        const auto handler = handlers.find(name);
        bool bound = false;
        if (handler != handlers.end()) {
            const std::function<void()>& call = handler->second;
            if (sender == FormName && signal == "OnClose") {
                OnClose = call;
                bound = true;
            } else if (TWin32Control* control = Find<TWin32Control>(sender)) {
                bound = control->Bind(signal, call);
            }
        }
        if (!bound)
            unbound.push_back(sender + "." + signal + " -> " + name);
    }
    return unbound;
}

TWin32Control* TWin32Form::ControlOf(HWND wnd) const {
    const auto at = ByWnd.find(wnd);
    return at == ByWnd.end() ? nullptr : at->second;
}

// The control a window belongs to: its own, or that of the window it is part of (a combo box's
// field).
TWin32Control* TWin32Form::OwnerOf(HWND wnd) const {
    for (; wnd != nullptr && wnd != Wnd; wnd = ::GetParent(wnd))
        if (TWin32Control* control = ControlOf(wnd))
            return control;
    return nullptr;
}

bool TWin32Form::TakeStrayWheel(const MSG& message) const {
    // The system sends the wheel to the window under the pointer. A field or the selector
    // changes by it only while it has the focus: passing over one must not change a value.
    TWin32Control* under = OwnerOf(message.hwnd);
    if (dynamic_cast<TWin32CSpinEdit*>(under) == nullptr &&
        dynamic_cast<TWin32ComboBox*>(under) == nullptr)
        return false;
    return OwnerOf(::GetFocus()) != under;
}

bool TWin32Form::TakeShortcut(const MSG& message) const {
    const auto down = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
    wchar_t focusClass[32] = {};
    if (const HWND focus = ::GetFocus(); focus != nullptr &&
                                         ::GetClassNameW(focus, focusClass, 32) > 0 &&
                                         ::lstrcmpiW(focusClass, WC_EDITW) == 0)
        return false;
    for (const TShortcut& shortcut : Shortcuts) {
        if (message.wParam != shortcut.Key || down(VK_CONTROL) != shortcut.Ctrl ||
            down(VK_SHIFT) != shortcut.Shift || down(VK_MENU) != shortcut.Alt)
            continue;
        // As a click would: only a button that can be clicked. The focus stays where it is.
        if (!::IsWindowEnabled(shortcut.Button) || !::IsWindowVisible(shortcut.Button))
            return true;
        ::SendMessageW(Wnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(shortcut.Button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(shortcut.Button));
        return true;
    }
    return false;
}

int TWin32Form::Run() {
    MSG message{};
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        Dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

bool TWin32Form::ProcessMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!Dispatch(message)) {
            // Left for the loop that ends on it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
    return true;
}

void TWin32Form::SetExceptionHandler(std::function<void(const std::exception&)> handler) {
    ExceptionHandler() = std::move(handler);
}

std::function<void(const std::exception&)>& TWin32Form::ExceptionHandler() {
    static std::function<void(const std::exception&)> handler;
    return handler;
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWin32Form*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(wnd, message, wParam, lParam);
    // An exception must not cross the system's frames: it is shown, and the loop goes on.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        if (ExceptionHandler())
            ExceptionHandler()(error);
        else
            MessageBoxUtf8(error.what(), self->Caption(), MB_OK | MB_ICONERROR);
        return 0;
    }
}

LRESULT TWin32Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Menus, accelerators and the dialog keys (Enter as IDOK, Escape as IDCANCEL) come
        // without a control.
        if (lParam != 0)
            if (TWin32Control* control = ControlOf(reinterpret_cast<HWND>(lParam)))
                control->Command(HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        TWin32Control* control = ControlOf(header->hwndFrom);
        // A list view passes its header's notifications on with the header as the sender.
        if (control == nullptr)
            control = ControlOf(::GetParent(header->hwndFrom));
        if (control != nullptr) {
            bool handled = false;
            const LRESULT result = control->Notify(*header, handled);
            if (handled)
                return result;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        if (TWin32Control* control = ControlOf(reinterpret_cast<HWND>(lParam)))
            if (const HBRUSH brush = control->ColorStatic(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // A new scheme or high contrast: the common controls hear of it only from their parent,
        // and the labels' colours are chosen again at their next paint.
        for (HWND child = ::GetWindow(Wnd, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageW(child, message, wParam, lParam);
        ::RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WmGetDpiScaledSize: {
        // The size the window wants at the new DPI, so that the one WM_DPICHANGED suggests
        // holds the scaled client area exactly.
        auto* size = reinterpret_cast<SIZE*>(lParam);
        *size = FrameAt(static_cast<UINT>(LOWORD(wParam)));
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI (or its scaling changed): the suggested rectangle's
        // corner, at the size that holds the scaled client area.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        RECT frame{};
        ::GetWindowRect(Wnd, &frame);
        const POINT origin = suggested != nullptr ? POINT{suggested->left, suggested->top}
                                                  : POINT{frame.left, frame.top};
        ScaleTo(LOWORD(wParam), origin);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it when the window was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus != nullptr && ::IsChild(Wnd, focus))
                LastFocus = focus;
        }
        break;
    case WM_SETFOCUS: {
        HWND target = LastFocus != nullptr && ::IsWindow(LastFocus)
                          ? LastFocus
                          : ::GetNextDlgTabItem(Wnd, nullptr, FALSE);
        if (target != nullptr)
            ::SetFocus(target);
        return 0;
    }
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        using TQueryFile = UINT WINAPI(HDROP, UINT, LPWSTR, UINT);
        using TFinish = void WINAPI(HDROP);
        const auto queryFile = SystemFunctionAs<TQueryFile>(L"shell32.dll", "DragQueryFileW");
        const auto finish = SystemFunctionAs<TFinish>(L"shell32.dll", "DragFinish");
        std::wstring path;
        if (queryFile != nullptr && queryFile(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
            path.resize(queryFile(drop, 0, nullptr, 0) + 1);
            path.resize(queryFile(drop, 0, path.data(), static_cast<UINT>(path.size())));
            const DWORD attributes =
                path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
                path.clear();
        }
        // Released before the handler runs: it may wait in a message box for long.
        if (finish != nullptr)
            finish(drop);
        if (!path.empty() && OnDropFile)
            OnDropFile(NarrowExact(path));
        return 0;
    }
    case WM_CLOSE:
        if (!IsClosed) {
            IsClosed = true;
            // A handler that throws still closes the window: the close cannot be asked again.
            std::exception_ptr failure;
            try {
                if (OnClose)
                    OnClose();
            } catch (...) {
                failure = std::current_exception();
            }
            // The boxes have no owner, so nothing else ends them: a question left waiting
            // answers Cancel and its command stops before it reaches what OnClose released.
            CloseAllMessageBoxes();
            ::DestroyWindow(Wnd);
            if (failure)
                std::rethrow_exception(failure);
        }
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        // Whatever still holds a control after the window is gone gets null handles, which every
        // call refuses, never a handle the system has given to another window since.
        ::SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
        const LRESULT result = ::DefWindowProcW(Wnd, message, wParam, lParam);
        for (const auto& control : Controls)
            control->Detach();
        ByWnd.clear();
        Wnd = nullptr;
        return result;
    }
    default:
        break;
    }
    return ::DefWindowProcW(Wnd, message, wParam, lParam);
}

} // namespace win32

// The neutral form and open dialog (Form.h, OpenDialog.h) over the window and the Win32 dialog.

TForm::TForm(const TFormResource& resource) : Native(new TNativeForm(resource)) {
    TNativeForm& native = *Native;
    for (const form::TRow& row : resource.Rows) {
        if (row.Parent == nullptr || row.Name == nullptr)
            continue;
        if (row.Class != nullptr && std::strcmp(row.Class, "TOpenDialog") == 0) {
            auto dialog = std::make_unique<TOpenDialog>();
            dialog->Title = win32::Shown(row.Parent, row.Title);
            dialog->Filter = win32::Shown(row.Parent, row.Filter);
            dialog->Owner = this;
            native.Dialogs.emplace(row.Name, std::move(dialog));
        } else if (auto* made = native.Window.Find<win32::TWin32Control>(row.Name)) {
            std::unique_ptr<TControl> control = made->MakeNeutral();
            native.ControlNames.emplace(row.Name, control.get());
            native.Controls.push_back(std::move(control));
        }
    }
    native.Window.OnDropFile = [this](const std::string& path) {
        if (OnDropFile)
            OnDropFile(path);
    };
}

TForm::~TForm() = default;

void TForm::TNativeFormDeleter::operator()(TNativeForm* form) const {
    delete form;
}

std::string TForm::Caption() const {
    return Native->Window.Caption();
}

void TForm::SetCaption(std::string_view caption) {
    Native->Window.SetCaption(caption);
}

void TForm::Show() {
    Native->Window.Show();
}

void TForm::Close() {
    Native->Window.Close();
}

bool TForm::Closed() const {
    return Native->Window.Closed();
}

void TForm::Bind(const THandlers& handlers) {
    const std::vector<std::string> unbound = Native->Window.Bind(Native->Connections, handlers);
    if (unbound.empty())
        return;
    std::string names;
    for (const std::string& connection : unbound)
        names += (names.empty() ? "" : ", ") + connection;
    throw std::logic_error("the form's connections without a handler: " + names);
}

TControl* TForm::FindControl(std::string_view name) const {
    const auto at = Native->ControlNames.find(name);
    return at == Native->ControlNames.end() ? nullptr : at->second;
}

TOpenDialog* TForm::FindDialog(std::string_view name) const {
    const auto at = Native->Dialogs.find(name);
    return at == Native->Dialogs.end() ? nullptr : at->second.get();
}

bool TOpenDialog::Execute() {
    const HWND owner = Owner != nullptr && Owner->NativeForm() != nullptr
                           ? Owner->NativeForm()->Window.WindowHandle()
                           : nullptr;
    return win32::ExecuteOpenDialog(*this, owner);
}

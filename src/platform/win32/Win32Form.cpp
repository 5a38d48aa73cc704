#include "Win32Form.h"

#include "Win32Dialogs.h"
#include "Win32Text.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace win32 {

namespace {

constexpr wchar_t FormClassName[] = L"Kz3Form";
// The program's icon, by the resource id the resource script gives it.
constexpr int IconId = 1;
// Control ids start above IDOK and IDCANCEL, which the dialog keys send on Enter and Escape.
constexpr int FirstControlId = 100;

void Fail(const std::string& what) {
    throw std::runtime_error(what);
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

COLORREF ColorOf(const form::TControl& spec, bool& found) {
    found = false;
    for (const form::TPaletteColor& entry : spec.Palette)
        if (entry.Group == form::TColorGroup::Active &&
            entry.Role == form::TColorRole::WindowText) {
            found = true;
            return RGB(entry.Color.Red, entry.Color.Green, entry.Color.Blue);
        }
    return 0;
}

int FormatOf(unsigned alignment) {
    if (alignment & form::AlignHCenter)
        return LVCFMT_CENTER;
    if (alignment & form::AlignRight)
        return LVCFMT_RIGHT;
    return LVCFMT_LEFT;
}

// "Ctrl+Z", "Shift+F2", "Alt+X": modifiers, then one letter, digit or F1 to F12.
TForm::TShortcut ParseShortcut(std::string_view text, std::string_view control) {
    TForm::TShortcut shortcut;
    std::string_view rest = text;
    for (;;) {
        const std::size_t plus = rest.find('+');
        if (plus == std::string_view::npos || plus + 1 == rest.size())
            break;
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            shortcut.Ctrl = true;
        else if (modifier == "Shift")
            shortcut.Shift = true;
        else if (modifier == "Alt")
            shortcut.Alt = true;
        else
            Fail("unknown modifier in the shortcut of " + std::string(control));
        rest.remove_prefix(plus + 1);
    }
    if (rest.size() == 1 &&
        ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9')))
        shortcut.Key = static_cast<UINT>(rest[0]);
    else if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F') {
        const int number = std::atoi(std::string(rest.substr(1)).c_str());
        if (number >= 1 && number <= 12)
            shortcut.Key = static_cast<UINT>(VK_F1 + number - 1);
    }
    if (shortcut.Key == 0)
        Fail("unknown key in the shortcut of " + std::string(control));
    return shortcut;
}

bool IsForm(HWND wnd) {
    wchar_t name[32] = {};
    return wnd != nullptr && ::GetClassNameW(wnd, name, 32) > 0 &&
           std::wstring_view(name) == FormClassName;
}

} // namespace

bool TakeFormShortcut(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (!IsForm(root))
        return false;
    const auto* form = reinterpret_cast<const TForm*>(::GetWindowLongPtrW(root, GWLP_USERDATA));
    return form != nullptr && form->TakeShortcut(message);
}

namespace {

bool Dispatch(MSG& message) {
    if (message.message == WM_QUIT)
        return false;
    if (TakeFormShortcut(message))
        return true;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    if (IsForm(root) && ::IsDialogMessageW(root, &message))
        return true;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

} // namespace

TForm::TForm(std::span<const form::TControl> controls) {
    RegisterFormClass();
    const auto formSpec = std::find_if(controls.begin(), controls.end(),
                                       [](const form::TControl& c) { return c.Parent == nullptr; });
    if (formSpec == controls.end() || !formSpec->Geometry)
        Fail("the form table has no form");
    FormName = formSpec->Name;

    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    constexpr DWORD extended = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, formSpec->Geometry->Width, formSpec->Geometry->Height};
    ::AdjustWindowRectEx(&frame, style, FALSE, extended);
    const std::wstring title = Widen(formSpec->Text != nullptr ? formSpec->Text : "");
    Wnd = ::CreateWindowExW(extended, FormClassName, title.c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                            nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (Wnd == nullptr)
        Fail("CreateWindowExW failed for the form");
    ::SetWindowLongPtrW(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm::WindowProc));
    ::DragAcceptFiles(Wnd, TRUE);
    FormFont = FontFor(*formSpec);
    if (FormFont != nullptr)
        ::SendMessageW(Wnd, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont), FALSE);

    // Tab and the arrow keys go through the children in the order they were made, so the tab
    // stops are made first, in their tab order; the rest keep the order of the form file.
    std::vector<const form::TControl*> order;
    for (const form::TControl& spec : controls)
        if (&spec != &*formSpec)
            order.push_back(&spec);
    std::stable_sort(order.begin(), order.end(),
                     [](const form::TControl* a, const form::TControl* b) {
                         const int left = a->TabOrder.value_or(1 << 30);
                         const int right = b->TabOrder.value_or(1 << 30);
                         return left < right;
                     });
    int id = FirstControlId;
    for (const form::TControl* spec : order) {
        HFONT font = FontFor(*spec);
        MakeControl(*spec, font != nullptr ? font : FormFont, id++);
    }
}

TForm::~TForm() {
    if (Wnd != nullptr) {
        // Not a close: no OnClose and no quit for a form that goes with its owner.
        ::SetWindowLongPtrW(Wnd, GWLP_USERDATA, 0);
        ::DestroyWindow(Wnd);
    }
    for (const auto& [name, font] : Fonts)
        ::DeleteObject(font);
}

HFONT TForm::FontFor(const form::TControl& spec) {
    if (!spec.Font || spec.Font->Family == nullptr)
        return nullptr;
    // The form is laid out in pixels: its 9 points are the 12 pixels they are on a 96-dpi screen,
    // whatever the screen's resolution.
    const int pixels = (spec.Font->PointSize * 96 + 36) / 72;
    const std::string key = std::string(spec.Font->Family) + "/" + std::to_string(pixels);
    if (const auto known = Fonts.find(key); known != Fonts.end())
        return known->second;
    const std::wstring face = Widen(spec.Font->Family);
    // Shift-JIS as the character set: where the named face is missing (under Wine, or a Windows
    // without the Japanese fonts), the system substitutes one that has the Japanese glyphs.
    HFONT font = ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (font != nullptr)
        Fonts.emplace(key, font);
    return font;
}

void TForm::MakeControl(const form::TControl& spec, HFONT font, int id) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const std::string cls = spec.Class != nullptr ? spec.Class : "";
    if (cls == "TOpenDialog") {
        // A component, not a window: the neutral form (Form.h) makes it.
        return;
    }
    if (!spec.Geometry)
        Fail(std::string("no geometry for ") + spec.Name);
    const form::TRect& at = *spec.Geometry;
    const std::wstring text = Widen(spec.Text != nullptr ? spec.Text : "");
    const bool tabStop = spec.TabOrder.has_value();
    const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    const auto make = [&](DWORD extended, const wchar_t* windowClass, const wchar_t* caption,
                          DWORD style, int height) {
        HWND child = ::CreateWindowExW(extended, windowClass, caption,
                                       WS_CHILD | WS_VISIBLE | (tabStop ? WS_TABSTOP : 0) | style,
                                       at.X, at.Y, at.Width, height, Wnd, menu, instance, nullptr);
        if (child == nullptr)
            Fail(std::string("CreateWindowExW failed for ") + spec.Name);
        if (font != nullptr)
            ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return child;
    };

    std::unique_ptr<TControl> control;
    if (cls == "TLabel") {
        auto label = std::make_unique<TLabel>();
        label->Wnd = make(0, WC_STATICW, text.c_str(), SS_LEFT | SS_NOPREFIX, at.Height);
        label->TextColor = ColorOf(spec, label->HasColor);
        label->FitToText();
        control = std::move(label);
    } else if (cls == "QFrame") {
        if (spec.FrameShape != form::TFrameShape::HLine)
            Fail(std::string("a frame other than a line: ") + spec.Name);
        auto bevel = std::make_unique<TBevel>();
        // An etched line is the 2-pixel sunken bevel: a dark line over a light one.
        bevel->Wnd = make(0, WC_STATICW, L"", SS_ETCHEDHORZ, 2);
        // The system widens an etched line by its border; the form's width is the line's.
        ::SetWindowPos(bevel->Wnd, nullptr, at.X, at.Y, at.Width, 2, SWP_NOZORDER | SWP_NOACTIVATE);
        control = std::move(bevel);
    } else if (cls == "QPushButton") {
        auto button = std::make_unique<TButton>();
        // Never the default button: Enter does not click a button the form did not mean.
        button->Wnd = make(0, WC_BUTTONW, text.c_str(), BS_PUSHBUTTON, at.Height);
        if (spec.Enabled == false)
            ::EnableWindow(button->Wnd, FALSE);
        if (spec.Shortcut != nullptr) {
            TShortcut shortcut = ParseShortcut(spec.Shortcut, spec.Name);
            shortcut.Button = button->Wnd;
            Shortcuts.push_back(shortcut);
        }
        control = std::move(button);
    } else if (cls == "TCSpinEdit") {
        auto spin = std::make_unique<TCSpinEdit>();
        spin->Wnd = make(WS_EX_CLIENTEDGE, WC_EDITW, L"0", ES_LEFT | ES_AUTOHSCROLL, at.Height);
        // UDS_ALIGNRIGHT takes the arrows' width from the edit, so both fill the form's rectangle.
        spin->UpDown = ::CreateWindowExW(
            0, UPDOWN_CLASSW, L"",
            WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK,
            0, 0, 0, 0, Wnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + 1000)), instance,
            nullptr);
        if (spin->UpDown == nullptr)
            Fail(std::string("CreateWindowExW failed for the arrows of ") + spec.Name);
        ::SendMessageW(spin->UpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(spin->Wnd), 0);
        // The arrows sit over the edit's border, so the pair ends short of the form's right
        // edge by that border: both are moved out to it.
        RECT arrows{};
        ::GetWindowRect(spin->UpDown, &arrows);
        ::MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&arrows), 2);
        if (const int gap = at.X + at.Width - arrows.right; gap != 0) {
            RECT edit{};
            ::GetWindowRect(spin->Wnd, &edit);
            ::SetWindowPos(spin->Wnd, nullptr, 0, 0, edit.right - edit.left + gap, at.Height,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::SetWindowPos(spin->UpDown, nullptr, arrows.left + gap, arrows.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Up is +1 only when the range rises; the position itself is never used.
        ::SendMessageW(spin->UpDown, UDM_SETRANGE32, 0, 100);
        ::SendMessageW(spin->UpDown, UDM_SETPOS32, 0, 50);
        if (spec.MaxValue)
            spin->SetMaxValue(static_cast<int>(*spec.MaxValue));
        ByWnd.emplace(spin->UpDown, spin.get());
        control = std::move(spin);
    } else if (cls == "TComboBox") {
        auto combo = std::make_unique<TComboBox>();
        if (spec.Editable == false)
            Fail(std::string("a combo box that is not editable: ") + spec.Name);
        const int visible = spec.MaxVisibleItems.value_or(12);
        // The height of a combo box's window is that of its field with the list dropped down.
        combo->Wnd = make(0, WC_COMBOBOXW, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
                          at.Height + visible * 16 + 4);
        for (const char* entry : spec.Items) {
            const std::wstring wide = Widen(entry);
            ::SendMessageW(combo->Wnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
        ::SendMessageW(combo->Wnd, CB_SETMINVISIBLE, static_cast<WPARAM>(visible), 0);
        // The field is as high as the form says: the system sizes it from the font otherwise.
        // The frame around the item is the system's own (and Wine reads back 2 more than it was
        // given), so the height asked for is corrected until the whole comes out right.
        int item = static_cast<int>(
            ::SendMessageW(combo->Wnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        for (int attempt = 0; attempt < 4; ++attempt) {
            RECT closed{};
            ::GetWindowRect(combo->Wnd, &closed);
            const int adjust = at.Height - (closed.bottom - closed.top);
            if (adjust == 0 || item + adjust <= 0)
                break;
            item += adjust;
            ::SendMessageW(combo->Wnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
        }
        control = std::move(combo);
    } else if (cls == "TListView") {
        auto list = std::make_unique<TListView>();
        list->Wnd =
            make(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                 LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, at.Height);
        ListView_SetExtendedListViewStyle(list->Wnd, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        int column = 0;
        for (const form::TColumn& spec_column : spec.Columns) {
            std::wstring heading = Widen(spec_column.Text != nullptr ? spec_column.Text : "");
            LVCOLUMNW entry{};
            entry.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
            entry.fmt = FormatOf(spec_column.Alignment);
            // Column 0 holds the row's key and is never seen; the others share the width until
            // the form gives them theirs.
            const int shown = static_cast<int>(spec.Columns.size()) - 1;
            entry.cx = column == 0 || shown <= 0 ? 0 : (at.Width - 4) / shown;
            entry.pszText = heading.data();
            entry.iSubItem = column;
            ::SendMessageW(list->Wnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                           reinterpret_cast<LPARAM>(&entry));
            ++column;
        }
        control = std::move(list);
    } else {
        Fail("a control this back end does not make: " + cls + " " + spec.Name);
    }
    control->ControlName = spec.Name;
    ByName.emplace(spec.Name, control.get());
    ByWnd.emplace(control->Wnd, control.get());
    Controls.push_back(std::move(control));
}

std::string TForm::Caption() const {
    const int length = ::GetWindowTextLengthW(Wnd);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int copied = ::GetWindowTextW(Wnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return Narrow(text);
}

void TForm::SetCaption(std::string_view caption) {
    ::SetWindowTextW(Wnd, Widen(caption).c_str());
}

void TForm::Show() {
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

void TForm::Close() {
    if (Wnd != nullptr)
        ::SendMessageW(Wnd, WM_CLOSE, 0, 0);
}

std::vector<std::string> TForm::Bind(std::span<const form::TConnection> connections,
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
            } else if (auto* button = Find<TButton>(sender); button && signal == "clicked") {
                button->OnClick = call;
                bound = true;
            } else if (auto* combo = Find<TComboBox>(sender); combo && signal == "OnChange") {
                combo->OnChange = call;
                bound = true;
            } else if (auto* list = Find<TListView>(sender); list && signal == "OnDblClick") {
                list->OnDblClick = call;
                bound = true;
            }
        }
        if (!bound)
            unbound.push_back(sender + "." + signal + " -> " + name);
    }
    return unbound;
}

TControl* TForm::ControlOf(HWND wnd) const {
    const auto at = ByWnd.find(wnd);
    return at == ByWnd.end() ? nullptr : at->second;
}

bool TForm::TakeShortcut(const MSG& message) const {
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

int TForm::Run() {
    MSG message{};
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        Dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

bool TForm::ProcessMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!Dispatch(message)) {
            // Left for the loop that ends on it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
    return true;
}

void TForm::SetExceptionHandler(std::function<void(const std::exception&)> handler) {
    ExceptionHandler() = std::move(handler);
}

std::function<void(const std::exception&)>& TForm::ExceptionHandler() {
    static std::function<void(const std::exception&)> handler;
    return handler;
}

LRESULT CALLBACK TForm::WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TForm*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(wnd, message, wParam, lParam);
    // An exception must not cross the system's frames: it is shown, and the loop goes on.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        if (ExceptionHandler())
            ExceptionHandler()(error);
        else
            MessageBoxUtf8(error.what(), self->Caption(), MB_OK | MB_ICONERROR);
        return 0;
    }
}

LRESULT TForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Menus, accelerators and the dialog keys (Enter as IDOK, Escape as IDCANCEL) come
        // without a control.
        if (lParam != 0)
            if (TControl* control = ControlOf(reinterpret_cast<HWND>(lParam)))
                control->Command(HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        TControl* control = ControlOf(header->hwndFrom);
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
    case WM_CTLCOLORSTATIC: {
        const auto* label = dynamic_cast<const TLabel*>(ControlOf(reinterpret_cast<HWND>(lParam)));
        if (label != nullptr && label->HasColor) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, label->TextColor);
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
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
        std::wstring path;
        if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
            path.resize(::DragQueryFileW(drop, 0, nullptr, 0) + 1);
            path.resize(::DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
            const DWORD attributes =
                path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
                path.clear();
        }
        // Released before the handler runs: it may wait in a message box for long.
        ::DragFinish(drop);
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
        for (const auto& control : Controls) {
            control->Wnd = nullptr;
            if (auto* spin = dynamic_cast<TCSpinEdit*>(control.get()))
                spin->UpDown = nullptr;
        }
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

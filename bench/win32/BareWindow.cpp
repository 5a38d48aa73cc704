// A bare Win32 window with the editor's controls in the editor's places, with its texts, its
// 12-pixel Gothic face and its icon, and nothing else: what the editor's start-up is measured
// against. Written on its own, from the form's numbers; it links none of the editor's code.

#include "FirstPaintProbe.h"

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

namespace {

constexpr int ClientWidth = 441;
constexpr int ClientHeight = 297;
HFONT Face = nullptr;
HWND Blue = nullptr;
HWND First = nullptr; // the first of the tab order, focused when the window opens

const wchar_t* const Stocks[] = {
    L"四菱商事", L"住玉金属", L"小林組",   L"赤紅",     L"阪神製鉄", L"嘉島建設", L"日商岩山",
    L"山鉄",     L"林ビル",   L"加藤忠",   L"神部製鉄", L"大勢建設", L"宇田興産", L"松上電気",
    L"藤不動産", L"古川電気", L"東柴",     L"呉田化学", L"ＡＤＫ",   L"トヨ自工", L"関東ガス",
    L"ＮＴＤ",   L"京ネラ",   L"大阪電力", L"弁天堂",   L"伝通",     L"日本電機", L"ＥＳＫ",
    L"不二通",   L"サニー",   L"左川急便", L"全日航",   L"森長製菓", L"味の末",   L"蛇の口",
    L"日木石油", L"[全銘柄]"};

HWND Child(HWND parent, DWORD extended, const wchar_t* kind, const wchar_t* text, DWORD style,
           int x, int y, int width, int height, bool tabStop) {
    HWND wnd = ::CreateWindowExW(
        extended, kind, text,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (tabStop ? WS_TABSTOP : 0) | style, x, y, width,
        height, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(Face), FALSE);
    return wnd;
}

void Spin(HWND parent, int x, int y) {
    HWND edit = Child(parent, WS_EX_CLIENTEDGE, WC_EDITW, L"0", ES_LEFT | ES_AUTOHSCROLL, x, y, 89,
                      21, true);
    HWND arrows = ::CreateWindowExW(
        0, UPDOWN_CLASSW, L"",
        WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK, 0,
        0, 0, 0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    // The arrows take their width from the edit and stand over its border: both are moved out
    // so the pair ends at the form's right edge, x + 89.
    RECT at{};
    ::GetWindowRect(arrows, &at);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&at), 2);
    const int gap = x + 89 - at.right;
    RECT field{};
    ::GetWindowRect(edit, &field);
    ::SetWindowPos(edit, nullptr, 0, 0, field.right - field.left + gap, 21,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(arrows, nullptr, at.left + gap, at.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Populate(HWND wnd) {
    const struct {
        const wchar_t* Text;
        int X, Y, Width;
    } labels[] = {{L"情報", 16, 20, 24},     {L"資金", 16, 68, 24},  {L"銘柄", 16, 116, 24},
                  {L"株数", 16, 148, 24},    {L"借金", 16, 196, 24}, {L"× 10 円", 160, 68, 48},
                  {L"× 10 株", 160, 148, 48}};
    for (const auto& label : labels)
        Child(wnd, 0, WC_STATICW, label.Text, SS_LEFT | SS_NOPREFIX, label.X, label.Y, label.Width,
              12, false);
    Blue = Child(wnd, 0, WC_STATICW, L"---年--月--日：－－－－－－－－", SS_LEFT | SS_NOPREFIX, 64,
                 20, 186, 12, false);
    for (const int y : {48, 96, 176}) {
        HWND line = Child(wnd, 0, WC_STATICW, L"", SS_ETCHEDHORZ, 8, y, 425, 2, false);
        // An etched line comes out wider by its border; 425 is the line's own width.
        ::SetWindowPos(line, nullptr, 8, y, 425, 2, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const struct {
        const wchar_t* Text;
        int X, Y;
    } buttons[] = {{L"選択", 272, 16},      {L"終了", 352, 16},      {L"210億円", 272, 64},
                   {L"資金調達", 352, 64},  {L"99,990株", 272, 112}, {L"株式購入", 352, 112},
                   {L"借金免除", 352, 192}, {L"元に戻す", 352, 256}};
    HWND first = nullptr;
    HWND last = nullptr;
    for (const auto& button : buttons) {
        last =
            Child(wnd, 0, WC_BUTTONW, button.Text, BS_PUSHBUTTON, button.X, button.Y, 73, 21, true);
        if (first == nullptr)
            first = last;
    }
    // Nothing to take back yet.
    ::EnableWindow(last, FALSE);
    First = first;
    Spin(wnd, 64, 64);
    // 12 entries seen when dropped down; the closed field 20 pixels high, its item height found
    // by trying (the frame around it is the system's).
    HWND combo = Child(wnd, 0, WC_COMBOBOXW, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 64,
                       112, 89, 20 + 12 * 16 + 4, true);
    for (const wchar_t* stock : Stocks)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(stock));
    ::SendMessageW(combo, CB_SETMINVISIBLE, 12, 0);
    int item = static_cast<int>(::SendMessageW(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int attempt = 0; attempt < 4; ++attempt) {
        RECT closed{};
        ::GetWindowRect(combo, &closed);
        const int off = 20 - (closed.bottom - closed.top);
        if (off == 0 || item + off <= 0)
            break;
        item += off;
        ::SendMessageW(combo, CB_SETITEMHEIGHT, WPARAM(-1), item);
    }
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    Spin(wnd, 64, 144);
    HWND list = Child(wnd, WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 64, 192,
                      265, 85, true);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    const wchar_t* headings[] = {L"番号", L"返済日", L"利率", L"返済額"};
    const int formats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER};
    const int widths[] = {0, 97, 53, 111};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
        column.fmt = formats[i];
        column.cx = widths[i];
        column.pszText = const_cast<wchar_t*>(headings[i]);
        column.iSubItem = i;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&column));
    }
}

LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, reinterpret_cast<HWND>(lParam) == Blue ? RGB(0, 0, 255) : RGB(0, 0, 0));
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(wnd, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    probe::Install();
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(font.lfFaceName, L"IPAGothic");
    Face = ::CreateFontIndirectW(&font);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareForm";
    windowClass.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        ::GetSystemMetrics(SM_CXICON),
                                                        ::GetSystemMetrics(SM_CXICON), 0));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CXSMICON), 0));
    ::RegisterClassExW(&windowClass);

    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    constexpr DWORD extended = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
    RECT frame{0, 0, ClientWidth, ClientHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, extended);
    HWND wnd = ::CreateWindowExW(extended, L"BareForm", L"カザミドリ３ Editor", style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                 frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    Populate(wnd);
    ::ShowWindow(wnd, show);
    ::SetFocus(First);
    ::UpdateWindow(wnd);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(wnd, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

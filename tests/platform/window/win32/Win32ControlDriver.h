#pragma once
// Drives Win32 controls through their messages, as a person's keys and clicks would reach them.

#include "Unit1FormTable.h"
#include "Win32Dialogs.h"
#include "Win32Form.h"
#include "Win32Text.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// Handles whatever is waiting, for at least `ms` milliseconds (timers included).
inline void Pump(DWORD ms = 0) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    do {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A quit from a closed form is meant for the program's loop, which tests do not run.
            if (message.message == WM_QUIT)
                continue;
            if (win32::TakeFormMessage(message))
                continue;
            const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
            if (root == nullptr || !::IsDialogMessageW(root, &message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
        if (ms != 0)
            ::Sleep(5);
    } while (::GetTickCount64() < end);
}

inline void Key(HWND target, UINT key) {
    ::PostMessageW(target, WM_KEYDOWN, key, 1);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    Pump();
}

// Every character as the keyboard (or an input method committing it) delivers it.
inline void Chars(HWND target, std::string_view utf8) {
    for (const wchar_t unit : win32::Widen(utf8))
        ::SendMessageW(target, WM_CHAR, unit, 1);
    Pump();
}

// Selects the whole field and deletes it with the Delete key, then types.
inline void Type(HWND edit, std::string_view utf8) {
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    Chars(edit, utf8);
}

inline std::wstring Text(HWND wnd) {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    return buffer;
}

// The field of an editable combo box.
// The characters of `text` that the font of `wnd` has no glyph of its own for (a linked face's
// glyphs do not count: a face without Latin or Japanese glyphs draws them as boxes under Wine).
inline std::wstring MissingGlyphs(HWND wnd, std::wstring_view text) {
    HDC dc = ::GetDC(wnd);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0)));
    std::vector<WORD> glyphs(text.size());
    ::GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::ReleaseDC(wnd, dc);
    std::wstring missing;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF)
            missing += text[i];
    return missing;
}

inline HWND ComboEdit(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(combo, &info);
    return info.hwndItem;
}

// Runs `action` once from inside whatever message loop is waiting (a box's, or the dialog's),
// `after` milliseconds from now.
inline std::function<void()>& Pending() {
    static std::function<void()> action;
    return action;
}
inline void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    const auto action = std::move(Pending());
    Pending() = {};
    if (action)
        action();
}
inline void Meanwhile(std::function<void()> action, UINT after = 100) {
    Pending() = std::move(action);
    ::SetTimer(nullptr, 0, after, RunPending);
}

// The top-level dialog window (a box, the open dialog) of this thread with that title, or null.
inline HWND DialogTitled(const wchar_t* title) {
    struct TSearch {
        const wchar_t* Title;
        HWND Found;
    } search{title, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            wchar_t name[16] = {};
            ::GetClassNameW(wnd, name, 16);
            if (std::wstring(name) == L"#32770" && Text(wnd) == s->Title) {
                s->Found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// What a box shows, read while it waits: how much of its text has ink, where the last row with ink
// lies (in the box's client area; -1 when none), the line height of the text's font, the OK button
// and the client area.
struct TBoxLook {
    int Ink = 0; // pixels of the text not in its background's colour
    LONG LastInk = -1;
    LONG LineHeight = 0;
    RECT Button{};
    RECT Client{};
    RECT Text{};
};

inline TBoxLook LookAtBox(const std::wstring& text, const wchar_t* title) {
    TBoxLook look;
    Meanwhile([&] {
        const HWND box = DialogTitled(title);
        const HWND textWnd = box != nullptr ? ::GetDlgItem(box, 0xFFFF) : nullptr;
        if (textWnd != nullptr) {
            ::RedrawWindow(box, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            ::GetClientRect(box, &look.Client);
            ::GetWindowRect(::GetDlgItem(box, IDOK), &look.Button);
            ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&look.Button), 2);
            RECT place{};
            ::GetWindowRect(textWnd, &place);
            ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
            look.Text = place;
            RECT client{};
            ::GetClientRect(textWnd, &client);
            HDC dc = ::GetDC(textWnd);
            const COLORREF background = ::GetPixel(dc, client.right - 1, client.bottom - 1);
            for (LONG y = 0; y < client.bottom; ++y)
                for (LONG x = 0; x < client.right; ++x) {
                    const COLORREF pixel = ::GetPixel(dc, x, y);
                    if (pixel != background) {
                        ++look.Ink;
                        look.LastInk = place.top + y;
                    }
                }
            const HGDIOBJ old = ::SelectObject(
                dc, reinterpret_cast<HFONT>(::SendMessageW(textWnd, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics{};
            ::GetTextMetricsW(dc, &metrics);
            look.LineHeight = metrics.tmHeight;
            ::SelectObject(dc, old);
            ::ReleaseDC(textWnd, dc);
        }
        win32::CloseAllMessageBoxes();
    });
    win32::ShowMessageBox(win32::Narrow(text), win32::Narrow(title), MB_ICONINFORMATION);
    return look;
}

// Every character of a box's text shows in the face the box is given (under Wine IPAGothic's
// underscore has no ink at 12, 16 and 18 pixels): with underscores it looks otherwise than with
// spaces in their place (the lines may break elsewhere). A text that the wider box takes in fewer
// lines leaves no room above OK (at most two lines'), and OK stays in the middle (within 4 pixels:
// the system's own centring rounds).
inline void ExpectEveryCharacterShowsAndOkFollowsTheText() {
    const TBoxLook underscores = LookAtBox(L"カザミドリ３ KZ3_LANGUAGE QT_QPA_PLATFORM", L"下線");
    const TBoxLook spaces = LookAtBox(L"カザミドリ３ KZ3 LANGUAGE QT QPA PLATFORM", L"下線");
    // Three underscores, each the width of a half-width character (6 pixels at 12) at least.
    EXPECT_GE(underscores.Ink, spaces.Ink + 3 * 5) << spaces.Ink;

    std::wstring text;
    for (int line = 0; line < 12; ++line)
        text += L"カザミドリ３ the environment variable KZ3_LANGUAGE, also the system's language, "
                L"and once more a long line that a narrow box breaks\n";
    const TBoxLook help = LookAtBox(text, L"ヘルプ");
    ASSERT_GE(help.LastInk, 0);
    EXPECT_GE(help.Button.top, help.LastInk);
    EXPECT_LE(help.Button.top - help.LastInk, 2 * help.LineHeight)
        << "text " << help.Text.top << ".." << help.Text.bottom << " " << help.Text.left << ".."
        << help.Text.right << ", client " << help.Client.right << "x" << help.Client.bottom;
    EXPECT_LE(std::abs((help.Button.left + help.Button.right) - help.Client.right), 8);
    EXPECT_LE(help.Button.bottom, help.Client.bottom);
}

// How many rows of the list are selected.
inline int SelCount(const win32::TWin32ListView& list) {
    return static_cast<int>(ListView_GetSelectedCount(list.WindowHandle()));
}

// Selects `row` (and gives it the focus rectangle), as a click on it leaves it.
inline void Select(const win32::TWin32ListView& list, int row) {
    ListView_SetItemState(list.WindowHandle(), row, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
}

// The form of Unit1.ui, shown.
inline std::unique_ptr<win32::TWin32Form> ShownForm() {
    auto form = std::make_unique<win32::TWin32Form>(form::Unit1::Rows);
    form->Show();
    Pump();
    return form;
}

} // namespace driver

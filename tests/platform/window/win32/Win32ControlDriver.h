#pragma once
// Drives Win32 controls through their messages, as a person's keys and clicks would reach them.

#include "Unit1FormTable.h"
#include "Win32Form.h"
#include "Win32Text.h"

#include <windows.h>

#include <commctrl.h>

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

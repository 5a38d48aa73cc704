#include "Win32Dialogs.h"

#include "DialogScript.h"

#include "Win32Dpi.h"
#include "Win32Fonts.h"
#include "Win32SystemLibrary.h"
#include "Win32Text.h"

#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace win32 {

namespace {

struct TWaitingBox {
    HWND Wnd = nullptr;
    bool Ended = false;
    bool Checked = false;
    bool Followed = false; // to the end of its layout
    HFONT Font = nullptr;  // of its text, when the system's could not draw it
};

// Innermost last: a box can wait inside a handler that runs while another box waits.
std::vector<TWaitingBox*>& Waiting() {
    static std::vector<TWaitingBox*> boxes;
    return boxes;
}

bool IsDialogWindow(HWND wnd) {
    wchar_t name[16] = {};
    return ::GetClassNameW(wnd, name, 16) > 0 && std::wstring_view(name) == L"#32770";
}

RECT PlaceIn(HWND parent, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The system draws a box's text with its own dialog face, which under a non-Japanese locale may
// have no Japanese glyphs and no link to a face that has. Then the text is given a face that
// draws it, of the same height, and the box grows to hold it. The user's settings stay as they
// are.
void MakeReadable(TWaitingBox& box) {
    box.Checked = true;
    const HWND textWnd = ::GetDlgItem(box.Wnd, 0xFFFF);
    if (textWnd == nullptr)
        return;
    const int length = ::GetWindowTextLengthW(textWnd);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(std::max(::GetWindowTextW(textWnd, text.data(), length + 1), 0)));
    LOGFONTW font{};
    const auto current = reinterpret_cast<HFONT>(::SendMessageW(textWnd, WM_GETFONT, 0, 0));
    if (text.empty() || current == nullptr || ::GetObjectW(current, sizeof font, &font) == 0)
        return;
    std::wstring drawn = text;
    std::erase_if(drawn, [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; });
    if (FaceDraws(font.lfFaceName, drawn))
        return;
    const std::wstring face = DrawableFace(L"ＭＳ ゴシック", drawn);
    // No smaller than the form's 9 points at the box's DPI.
    const int pixels = std::max<LONG>(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight,
                                      Scaled(12, WindowDpi(box.Wnd)));
    // The first size up from there at which every character shows.
    for (int size = pixels; size < pixels + 4 && box.Font == nullptr; ++size) {
        box.Font = MakeFont(face, size);
        if (box.Font != nullptr && !FontInks(box.Font, drawn) && size + 1 < pixels + 4) {
            ::DeleteObject(box.Font);
            box.Font = nullptr;
        }
    }
    if (box.Font == nullptr)
        return;

    RECT place = PlaceIn(box.Wnd, textWnd);
    HDC dc = ::GetDC(textWnd);
    const HGDIOBJ old = ::SelectObject(dc, box.Font);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(box.Wnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // Up to 3/5 of the screen's width, as the system's boxes; more, up to 9/10, for a text whose
    // lines are laid out by hand (the help): they are broken again only where they must be.
    const LONG work = monitor.rcWork.right - monitor.rcWork.left;
    RECT unbroken{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &unbroken,
                DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    const LONG widest =
        std::max({place.right - place.left, work * 3 / 5, std::min(unbroken.right, work * 9 / 10)});
    RECT need{0, 0, widest, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(textWnd, dc);
    const LONG wider = std::max<LONG>(need.right - (place.right - place.left), 0);
    // The text in its new face, wider, may take fewer lines than the system's made room for: the
    // box then shrinks to it, down to the icon beside it (the children that start above the
    // text's end), which moves to the new text's middle where it stood in the old one's.
    LONG besideBefore = place.top, besideAfter = place.top;
    std::vector<HWND> beside;
    for (HWND child = ::GetWindow(box.Wnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT at = PlaceIn(box.Wnd, child);
        if (child == textWnd || at.top >= place.bottom - 1)
            continue;
        beside.push_back(child);
        besideBefore = std::max(besideBefore, at.bottom);
        const LONG height = at.bottom - at.top;
        if (std::abs((at.top + at.bottom) - (place.top + place.bottom)) <= 2) {
            at.top = std::max<LONG>(place.top + (need.bottom - height) / 2, 0);
            at.bottom = at.top + height;
            ::SetWindowPos(child, nullptr, at.left, at.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        besideAfter = std::max(besideAfter, at.bottom);
    }
    const LONG taller =
        std::max(place.top + need.bottom, besideAfter) - std::max(place.bottom, besideBefore);

    ::SendMessageW(textWnd, WM_SETFONT, reinterpret_cast<WPARAM>(box.Font), FALSE);
    ::SetWindowPos(textWnd, nullptr, 0, 0, place.right - place.left + wider,
                   std::max<LONG>(need.bottom, place.bottom - place.top + taller),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // What stands below the text (the buttons) moves with its end, and right by half the growth
    // to stay centred.
    for (HWND child = ::GetWindow(box.Wnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const RECT at = PlaceIn(box.Wnd, child);
        if (child != textWnd && std::find(beside.begin(), beside.end(), child) == beside.end())
            ::SetWindowPos(child, nullptr, at.left + wider / 2, at.top + taller, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame{};
    ::GetWindowRect(box.Wnd, &frame);
    ::SetWindowPos(box.Wnd, nullptr, frame.left - wider / 2, frame.top - taller / 2,
                   frame.right - frame.left + wider, frame.bottom - frame.top + taller,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box's text is made readable once the system has laid the box out, at the end of its
// WM_INITDIALOG, before it shows: Wine activates the box in the middle of that, before it places
// the buttons (by the text's first height and the box's first width).
LRESULT CALLBACK AfterLayout(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR data) {
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(wnd, &AfterLayout, 0);
    if (message != WM_INITDIALOG)
        return ::DefSubclassProc(wnd, message, wParam, lParam);
    const LRESULT result = ::DefSubclassProc(wnd, message, wParam, lParam);
    auto* box = reinterpret_cast<TWaitingBox*>(data);
    if (std::find(Waiting().begin(), Waiting().end(), box) != Waiting().end() && !box->Checked)
        MakeReadable(*box);
    return result;
}

// Learns the window of the box being made, so that it can be ended from outside, and makes its
// text readable before it shows (on activation where the box could not be followed to the end of
// its layout).
LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && !Waiting().empty() &&
        Waiting().back()->Wnd == reinterpret_cast<HWND>(wParam) && !Waiting().back()->Checked &&
        !Waiting().back()->Followed)
        MakeReadable(*Waiting().back());
    if (code == HCBT_CREATEWND) {
        const auto wnd = reinterpret_cast<HWND>(wParam);
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        if (create->lpcs->hwndParent == nullptr && !Waiting().empty() &&
            Waiting().back()->Wnd == nullptr && IsDialogWindow(wnd)) {
            TWaitingBox& box = *Waiting().back();
            box.Wnd = wnd;
            box.Followed = ::SetWindowSubclass(wnd, &AfterLayout, 0,
                                               reinterpret_cast<DWORD_PTR>(&box)) != FALSE;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(std::string_view text, std::string_view caption, unsigned style) {
    TWaitingBox box;
    Waiting().push_back(&box);
    HHOOK watch = ::SetWindowsHookExW(WH_CBT, WatchBoxes, nullptr, ::GetCurrentThreadId());
    const std::wstring wideText = Widen(text);
    const std::wstring wideCaption = Widen(caption);
    // No owner: the window behind stays usable while the box waits.
    const int answer = ::MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), style);
    if (watch != nullptr)
        ::UnhookWindowsHookEx(watch);
    std::erase(Waiting(), &box);
    if (box.Font != nullptr)
        ::DeleteObject(box.Font);
    if (box.Ended)
        return IDCANCEL;
    return answer == IDOK ? IDOK : IDCANCEL;
}

void CloseAllMessageBoxes() {
    for (TWaitingBox* box : Waiting()) {
        box->Ended = true;
        if (box->Wnd != nullptr && ::IsWindow(box->Wnd))
            ::EndDialog(box->Wnd, IDCANCEL);
    }
}

int WaitingMessageBoxes() {
    return static_cast<int>(Waiting().size());
}

std::wstring FilterForDialog(std::string_view filter) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    std::wstring out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        out += Widen(parts[i]);
        out += L'\0';
        out += Widen(parts[i + 1]);
        out += L'\0';
    }
    if (!out.empty())
        out += L'\0';
    return out;
}

std::string DialogErrorName(unsigned long code) {
    static constexpr struct {
        unsigned long Code;
        const char* Name;
    } names[] = {
        {CDERR_DIALOGFAILURE, "CDERR_DIALOGFAILURE"},
        {CDERR_STRUCTSIZE, "CDERR_STRUCTSIZE"},
        {CDERR_INITIALIZATION, "CDERR_INITIALIZATION"},
        {CDERR_NOTEMPLATE, "CDERR_NOTEMPLATE"},
        {CDERR_NOHINSTANCE, "CDERR_NOHINSTANCE"},
        {CDERR_LOADSTRFAILURE, "CDERR_LOADSTRFAILURE"},
        {CDERR_FINDRESFAILURE, "CDERR_FINDRESFAILURE"},
        {CDERR_LOADRESFAILURE, "CDERR_LOADRESFAILURE"},
        {CDERR_LOCKRESFAILURE, "CDERR_LOCKRESFAILURE"},
        {CDERR_MEMALLOCFAILURE, "CDERR_MEMALLOCFAILURE"},
        {CDERR_MEMLOCKFAILURE, "CDERR_MEMLOCKFAILURE"},
        {CDERR_NOHOOK, "CDERR_NOHOOK"},
        {CDERR_REGISTERMSGFAIL, "CDERR_REGISTERMSGFAIL"},
        {FNERR_SUBCLASSFAILURE, "FNERR_SUBCLASSFAILURE"},
        {FNERR_INVALIDFILENAME, "FNERR_INVALIDFILENAME"},
        {FNERR_BUFFERTOOSMALL, "FNERR_BUFFERTOOSMALL"},
    };
    char number[16];
    std::snprintf(number, sizeof number, "0x%lX", code);
    for (const auto& name : names)
        if (name.Code == code)
            return std::string(name.Name) + " (" + number + ")";
    return number;
}

bool ExecuteOpenDialog(::TOpenDialog& component, HWND owner) {
    component.Failure.clear();
    if (const auto scripted = TakeScriptedAnswer()) {
        if (scripted->Failure != 0)
            component.Failure = DialogErrorName(scripted->Failure);
        if (!scripted->FileName)
            return false;
        component.FileName = *scripted->FileName;
        return true;
    }

    // comdlg32 is loaded by the first dialog, not at start.
    using TGetOpenFileName = BOOL WINAPI(OPENFILENAMEW*);
    using TExtendedError = DWORD WINAPI();
    DWORD loadError = 0;
    const auto getOpenFileName =
        SystemFunctionAs<TGetOpenFileName>(L"comdlg32.dll", "GetOpenFileNameW", &loadError);
    const auto extendedError =
        SystemFunctionAs<TExtendedError>(L"comdlg32.dll", "CommDlgExtendedError", &loadError);
    if (getOpenFileName == nullptr || extendedError == nullptr) {
        char number[16];
        std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(loadError));
        component.Failure = std::string("comdlg32.dll: ") + number;
        return false;
    }

    // Room for the longest path Windows knows, so no name is ever cut.
    std::vector<wchar_t> name(32768, L'\0');
    std::wstring last = Widen(component.FileName);
    const std::wstring filter = FilterForDialog(component.Filter);
    const std::wstring title = Widen(component.Title);
    std::wstring initial = Widen(component.InitialDir);
    // Since Windows 7 the same lpstrInitialDir as the first time means the folder used last. With
    // none, a folder in lpstrFile is where the dialog starts; so the folder goes there: the
    // starting folder while no file is chosen, the chosen file's own after.
    const bool hasFolder = last.find_first_of(L"\\/:") != std::wstring::npos;
    if (!hasFolder && !initial.empty())
        last = initial + (initial.back() == L'\\' || initial.back() == L'/' ? L"" : L"\\") + last;
    if (hasFolder || !initial.empty())
        initial.clear();
    if (last.size() < name.size())
        std::copy(last.begin(), last.end(), name.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // Neither the file nor its folder has to exist: the name is the editor's to judge. The
    // process's current folder stays where it was.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (!getOpenFileName(&dialog)) {
        // Zero when the user cancelled.
        if (const DWORD code = extendedError(); code != 0)
            component.Failure = DialogErrorName(code);
        return false;
    }
    component.FileName = NarrowExact(std::wstring_view(name.data()));
    return true;
}

} // namespace win32

#include "Win32Dialogs.h"

#include "DialogScript.h"

#include "Win32Text.h"

#include <commdlg.h>

#include <optional>
#include <vector>

namespace win32 {

namespace {

struct TWaitingBox {
    HWND Wnd = nullptr;
    bool Ended = false;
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

// Learns the window of the box being made, so that it can be ended from outside.
LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const auto wnd = reinterpret_cast<HWND>(wParam);
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        if (create->lpcs->hwndParent == nullptr && !Waiting().empty() &&
            Waiting().back()->Wnd == nullptr && IsDialogWindow(wnd))
            Waiting().back()->Wnd = wnd;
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

bool ExecuteOpenDialog(::TOpenDialog& component, HWND owner) {
    if (const auto scripted = TakeScriptedAnswer()) {
        if (!*scripted)
            return false;
        component.FileName = **scripted;
        return true;
    }

    // Room for the longest path Windows knows, so no name is ever cut.
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring last = Widen(component.FileName);
    if (last.size() < name.size())
        std::copy(last.begin(), last.end(), name.begin());
    const std::wstring filter = FilterForDialog(component.Filter);
    const std::wstring title = Widen(component.Title);
    const std::wstring initial = Widen(component.InitialDir);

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
    if (!::GetOpenFileNameW(&dialog))
        return false;
    component.FileName = NarrowExact(std::wstring_view(name.data()));
    return true;
}

} // namespace win32

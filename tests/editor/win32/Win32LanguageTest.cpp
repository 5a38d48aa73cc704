// The Windows window in either language: the real TForm1 made from the form table, its texts
// from the catalogue that formgen compiles from the .ts the Qt build uses. The Japanese are the
// form's own, byte for byte; the stock names stay the game's.

#include "EditorCommandLine.h"
#include "Language.h"
#include "Unit1.h"
#include "Win32Native.h"
#include "Win32Text.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TBoth {
    const char* Japanese;
    const char* English;
};

class TLanguageWin32 : public testing::TestWithParam<TLanguage> {
protected:
    void SetUp() override { SetLanguage(GetParam()); }
    void TearDown() override { SetLanguage(TLanguage::Japanese); }
    std::string Expected(const TBoth& both) const {
        return GetParam() == TLanguage::English ? both.English : both.Japanese;
    }
};

TEST_P(TLanguageWin32, EveryTextOfTheWindowIsInTheLanguage) {
    auto window = std::make_unique<TForm1>();
    window->Show();
    EXPECT_EQ(window->Caption(), Expected({"カザミドリ３ Editor", "Kazamidori 3 Editor"}));
    const std::pair<const TLabel*, TBoth> labels[] = {
        {window->Label1, {"情報", "Info"}},
        {window->Label2, {"---年--月--日：－－－－－－－－", "----------: --------"}},
        {window->Label3, {"資金", "Cash"}},
        {window->Label4, {"銘柄", "Stock"}},
        {window->Label5, {"株数", "Shares"}},
        {window->Label6, {"借金", "Loans"}},
        {window->Label7, {"× 10 円", "× 10 yen"}},
        {window->Label8, {"× 10 株", "× 10 shares"}},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->Caption(), Expected(text));
    const std::pair<const TButton*, TBoth> buttons[] = {
        {window->Button1, {"選択", "Open"}},
        {window->Button2, {"終了", "Quit"}},
        {window->Button3, {"210億円", "21bn yen"}},
        {window->Button4, {"資金調達", "Set cash"}},
        {window->Button5, {"99,990株", "99,990 sh"}},
        {window->Button6, {"株式購入", "Set shares"}},
        {window->Button7, {"借金免除", "Clear loan"}},
        {window->Button8, {"元に戻す", "Undo"}},
    };
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(button->Caption(), Expected(text));
    EXPECT_EQ(window->OpenDialog1->Title, Expected({"データ選択", "Choose a save"}));
    EXPECT_EQ(window->OpenDialog1->Filter,
              Expected({"カザミドリ３　セーブデータ|AV?.DAT|すべてのファイル (*.*)|*.*",
                        "Kazamidori 3 saves|AV?.DAT|All files (*.*)|*.*"}));
    EXPECT_EQ(window->ComboBox1->Item(2), "小林組");
    EXPECT_EQ(window->ComboBox1->Item(36), "[全銘柄]");
    window->Close();
}

RECT PlaceOf(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring ClassOf(HWND wnd) {
    wchar_t name[64] = {};
    ::GetClassNameW(wnd, name, 64);
    return name;
}

// How wide `text` is in the font `control` really has.
int TextWidth(HWND control, const std::wstring& text) {
    HDC dc = ::GetDC(control);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
}

std::wstring TextOf(HWND wnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(wnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The window keeps its size and layout in both languages: every caption, in the font its control
// really has, fits its control. A label sizes itself to its text, so its room runs to the next
// control on its right (or the window's edge); a push button's text keeps clear of its frame
// (2 pixels) and of the focus rectangle inside it (2 more) on each side; a column's heading keeps
// the header's margin of three edges (6 pixels) on each side.
TEST_P(TLanguageWin32, EveryCaptionFitsItsControl) {
    auto window = std::make_unique<TForm1>();
    window->Show();
    const HWND form = window->NativeForm()->Window.WindowHandle();
    RECT client{};
    ::GetClientRect(form, &client);
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(form, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    int labels = 0;
    int buttons = 0;
    for (const HWND child : children) {
        const std::wstring text = TextOf(child);
        const RECT at = PlaceOf(child);
        const std::string name = win32::Narrow(text);
        if (ClassOf(child) == WC_STATICW && !text.empty()) {
            ++labels;
            LONG room = client.right - at.left;
            for (const HWND other : children) {
                const RECT there = PlaceOf(other);
                if (other != child && ::IsWindowVisible(other) && there.left > at.left &&
                    there.top < at.bottom && there.bottom > at.top)
                    room = std::min(room, there.left - at.left);
            }
            const int width = TextWidth(child, text);
            EXPECT_LE(width, room) << name;
            EXPECT_GE(at.right - at.left, width) << name;
        } else if (ClassOf(child) == WC_BUTTONW) {
            ++buttons;
            EXPECT_LE(TextWidth(child, text) + 8, at.right - at.left) << name;
        } else if (ClassOf(child) == WC_LISTVIEWW) {
            const HWND header = ListView_GetHeader(child);
            for (int column = 1; column < Header_GetItemCount(header); ++column) {
                wchar_t heading[64] = {};
                HDITEMW item{};
                item.mask = HDI_TEXT | HDI_WIDTH;
                item.pszText = heading;
                item.cchTextMax = 64;
                Header_GetItem(header, column, &item);
                EXPECT_LE(TextWidth(header, heading) + 12, item.cxy) << win32::Narrow(heading);
            }
        }
    }
    EXPECT_EQ(labels, 8);
    EXPECT_EQ(buttons, 8);
    window->Close();
}

TEST_P(TLanguageWin32, TheCommandLineIsInTheLanguage) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.substr(0, usage.find('\n') + 1),
              Expected({"使い方: kz3editor [FILE]\n", "Usage: kz3editor [FILE]\n"}));
    const char* const words[] = {"kz3editor", "--bogus"};
    EXPECT_EQ(RefusalText(ParseCommandLine(2, words)),
              Expected({"kz3editor: 不明なオプションです: '--bogus'（kz3editor --help を参照）\n",
                        "kz3editor: unknown option '--bogus' (see kz3editor --help)\n"}));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TLanguageWin32,
                         testing::Values(TLanguage::Japanese, TLanguage::English));

// KZ3_LANGUAGE and the option choose whatever the user's UI language is.
TEST(LanguageChoiceWin32, TheOptionAndTheVariableComeBeforeTheSystem) {
    _putenv_s("KZ3_LANGUAGE", "en");
    EXPECT_EQ(ChooseLanguage(), TLanguage::English);
    EXPECT_EQ(ChooseLanguage(TLanguage::Japanese), TLanguage::Japanese);
    _putenv_s("KZ3_LANGUAGE", "ja");
    EXPECT_EQ(ChooseLanguage(), TLanguage::Japanese);
    _putenv_s("KZ3_LANGUAGE", "fr");
    EXPECT_EQ(ChooseLanguage(), SystemLanguage());
    _putenv_s("KZ3_LANGUAGE", "");
}

} // namespace

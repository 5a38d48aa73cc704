// The Windows window in either language: the real TForm1 made from the form table, its texts
// from the catalogue that formgen compiles from the .ts the Qt build uses. The Japanese are the
// form's own, byte for byte; the stock names stay the game's.

#include "CommandLine.h"
#include "Language.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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

TEST_P(TLanguageWin32, TheCommandLineIsInTheLanguage) {
    const std::string usage = UsageText();
    EXPECT_EQ(usage.substr(0, usage.find('\n') + 1),
              Expected({"使い方: kz3editor [FILE]\n", "Usage: kz3editor [FILE]\n"}));
    const char* const words[] = {"kz3editor", "--bogus"};
    EXPECT_EQ(RefusalText(ParseCommandLine(2, words).Problem),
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

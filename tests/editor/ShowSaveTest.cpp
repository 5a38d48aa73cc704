// Choosing a save through the dialog and what the window shows of it.

#include "EditorFixture.h"
#include "OpenDialog.h"
#include "QtForm.h"

#include <QLineEdit>
#include <QTest>
#include <sys/stat.h>

namespace {

using TShowSaveTest = TEditorTest;

const QString NoHeader = QStringLiteral("---年--月--日：－－－－－－－－");

TEST_F(TShowSaveTest, TheHeaderLineFollowsItsFormat) {
    StartEditor();
    struct TCase {
        int Year, Month, Day;
        std::string Name;
        const char* Shown;
    };
    const std::vector<TCase> cases{
        {5, 4, 1, "AB", "005年04月01日：AB"},
        {1234, 4, 1, "", "1234年04月01日："},
        {1, 12, 31, "x", "001年12月31日：x"},
        {1, -1, 31, "x", "001年-1月31日：x"},
        {-5, 1, 1, "x", "-05年01月01日：x"},
        // Only the name's first zero byte ends it; what follows inside the field is not shown.
        {1, 1, 1, std::string("AB\0CD", 5), "001年01月01日：AB"},
        // A byte that is no Shift-JIS text shows as a replacement character.
        {1, 1, 1,
         "A\xFF"
         "B",
         "001年01月01日：A\uFFFDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        Choose(PutSave(TSaveBuilder().Date(c.Year, c.Month, c.Day).Name(c.Name).Bytes));
        EXPECT_EQ(qt::Widget(*Window->Label2)->text(), QString::fromUtf8(c.Shown));
    }
}

TEST_F(TShowSaveTest, ANameFillingAllItsBytesEndsWithTheRecord) {
    StartEditor();
    TSaveBuilder save;
    save.Name(std::string(27, 'N') + "\x83"); // 28 bytes, no zero, a lead byte last
    save.Bytes[60] = 0x4A;                    // would complete カ if the name ran past its record
    Choose(PutSave(save.Bytes));
    EXPECT_EQ(qt::Widget(*Window->Label2)->text(),
              QStringLiteral("1995年04月01日：") + QString(27, u'N') + QChar(0xFFFD));
}

TEST_F(TShowSaveTest, FieldsShowValuesWithinTheirBounds) {
    StartEditor();
    struct TCase {
        std::int32_t Funds;
        int Count;
        const char* FundsShown;
        const char* CountShown;
    };
    const std::vector<TCase> cases{
        {-1, -1, "0", "0"},
        {2147483647, 32767, "2147483647", "32767"},
        {0, 0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FundsShown);
        Choose(PutSave(TSaveBuilder().Funds(c.Funds).Holding(0, c.Count).Bytes));
        EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QString::fromUtf8(c.FundsShown));
        EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QString::fromUtf8(c.CountShown));
        EXPECT_EQ(Totals.Funds.get(), c.Funds) << "memory keeps the value read";
        EXPECT_EQ(Holdings[0].get(), c.Count);
    }
}

TEST_F(TShowSaveTest, WithAllStocksSelectedTheShareFieldShowsThePreset) {
    StartEditor();
    qt::Widget(*Window->ComboBox1)->setCurrentIndex(36);
    Choose(PutSave(TSaveBuilder().Holding(35, 5).Bytes));
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("9999"));
}

TEST_F(TShowSaveTest, WithNoStockNamedALoadShowsZeroNotTheCountOfTheSaveBefore) {
    StartEditor();
    Choose(PutSave(TSaveBuilder().Holding(0, 1234).Bytes));
    ASSERT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("1234"));
    // Typed into the selector, as a player does: no entry has this name.
    QLineEdit* edit = qt::Widget(*Window->ComboBox1)->lineEdit();
    qt::Widget(*Window->ComboBox1)->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "unknown");
    ASSERT_EQ(qt::Widget(*Window->ComboBox1)->currentIndex(), -1);

    Choose(PutSave(TSaveBuilder().Funds(5).Holding(0, 55).Bytes, "AV2.DAT"));
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit2)->Text(), QStringLiteral("0"));
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("5"));
    EXPECT_EQ(Holdings[0].get(), 55) << "memory holds the save as read";
    EXPECT_EQ(qt::Widget(*Window->ComboBox1)->currentText(), QStringLiteral("unknown"));
    EXPECT_TRUE(Boxes->Calls.empty());
}

TEST_F(TShowSaveTest, CancellingTheDialogChangesNothing) {
    StartEditor();
    TOpenDialog::SetNextCancel();
    Click(qt::Widget(*Window->Button1));
    EXPECT_TRUE(SavePath.empty());
    EXPECT_EQ(qt::Widget(*Window)->windowTitle(), QStringLiteral("カザミドリ３ Editor"));
    EXPECT_EQ(qt::Widget(*Window->Label2)->text(), NoHeader);
    EXPECT_TRUE(Boxes->Calls.empty());
}

TEST_F(TShowSaveTest, AFileThatCannotBeLoadedLeavesThePreviousSaveOnScreen) {
    StartEditor();
    Choose(
        PutSave(TSaveBuilder().Date(1996, 1, 2).Name("OLD").Funds(42).Loan(0, 9, 1, 1, 1).Bytes));
    const QString shown = qt::Widget(*Window->Label2)->text();

    const auto readOnly = PutSave(TSaveBuilder().Funds(1).Bytes, "AV2.DAT");
    ::chmod(readOnly.c_str(), 0444);
    struct TCase {
        std::filesystem::path Path;
        const char* Message;
    };
    const std::vector<TCase> cases{
        {Folder / "AV9.DAT", "ファイルのオープンに失敗しました。"},
        {readOnly, "ファイルのオープンに失敗しました。"},
        {PutSave(RandomBytes(6000, 3), "AV3.DAT"), "セーブデータの読み込みに失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.string());
        Boxes->Calls.clear();
        Choose(c.Path);
        ASSERT_EQ(Boxes->Calls.size(), 1u);
        EXPECT_EQ(Boxes->Calls[0].Text, std::string(c.Message));
        EXPECT_EQ(Boxes->Calls[0].Style, 16u);
        EXPECT_EQ(qt::Widget(*Window)->windowTitle(),
                  QStringLiteral("カザミドリ３ Editor - ") +
                      QString::fromStdString(c.Path.filename().string()));
        EXPECT_EQ(qt::Widget(*Window->Label2)->text(), shown);
        EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("42"));
        EXPECT_EQ(LoanRowSlots(), std::vector<int>{0});
        EXPECT_FALSE(SaveSelected());
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "AV9.DAT"));
}

TEST_F(TShowSaveTest, AFailedFirstLoadKeepsTheFormsTexts) {
    StartEditor();
    Choose(Folder / "AV1.DAT");
    EXPECT_EQ(qt::Widget(*Window->Label2)->text(), NoHeader);
    EXPECT_EQ(qt::Widget(*Window->CSpinEdit1)->Text(), QStringLiteral("0"));
    EXPECT_EQ(qt::Widget(*Window)->windowTitle(), QStringLiteral("カザミドリ３ Editor - AV1.DAT"));
}

} // namespace

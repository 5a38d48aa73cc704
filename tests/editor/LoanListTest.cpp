// The loan list's rows and the amount text.

#include "EditorFixture.h"
#include "QtForm.h"

#include <QTest>

namespace {

TEST(FormatAmount, GivesYenInFifteenCharactersWithGroups) {
    const std::vector<std::pair<std::int32_t, const char*>> cases{
        {1, "             10"},          {99, "            990"},
        {100, "          1,000"},        {12345, "        123,450"},
        {99999, "        999,990"},      {100000, "      1,000,000"},
        {1234567, "     12,345,670"},    {99999999, "    999,999,990"},
        {100000000, "  1,000,000,000"},  {2100000000, " 21,000,000,000"},
        {2147483647, " 21,474,836,470"}, {100000001, "  1,000,000,010"},
        {100099999, "  1,000,999,990"},
    };
    for (const auto& [amount, text] : cases) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(FormatAmount(amount), text);
        EXPECT_EQ(FormatAmount(amount).size(), 15u);
    }
    // Never asked for, but it must not overflow either.
    EXPECT_EQ(FormatAmount(INT32_MIN), "   -21474836480");
}

using TLoanListTest = TEditorTest;

// What the rows read is decided on both systems (EditorWindowTest); here, how Qt lays them out.
TEST_F(TLoanListTest, TheRowsTextsAreCentredInTheirColumns) {
    StartEditor();
    Choose(PutSave(TSaveBuilder().Loan(0, 12345, 1996, 4, 1).Loan(4, 1, 2001, 12, 31).Bytes));
    auto* list = qt::Widget(*Window->ListView1);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(list->topLevelItem(r)->textAlignment(c) & Qt::AlignHorizontal_Mask,
                      Qt::AlignHCenter)
                << "row " << r << " column " << c;
}

TEST_F(TLoanListTest, EmptyOrNegativeSlotsGiveAnEmptyList) {
    StartEditor();
    Choose(PutSave(
        TSaveBuilder().Loan(0, 0, 1, 1, 1).Loan(1, -1, 1, 1, 1).Loan(2, INT32_MIN, 1, 1, 1).Bytes));
    EXPECT_TRUE(LoanRowSlots().empty());
}

TEST_F(TLoanListTest, ARebuildGivesTheSameRowsWithNoneSelected) {
    StartEditor();
    const auto path = PutSave(TSaveBuilder().Loan(1, 10, 1, 1, 1).Loan(3, 20, 1, 1, 1).Bytes);
    Choose(path);
    SelectLoanRow(3);
    ASSERT_EQ(qt::Widget(*Window->ListView1)->selectedItems().size(), 1);
    Choose(path);
    EXPECT_EQ(LoanRowSlots(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(qt::Widget(*Window->ListView1)->selectedItems().isEmpty());
}

} // namespace

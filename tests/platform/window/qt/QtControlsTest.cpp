#include "QtControls.h"
#include "QtColours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using qt::TQtComboBox;
using qt::TQtLabel;
using qt::TQtListView;

// TLabel

TEST(TLabel, FollowsItsTextInBothDirectionsAndKeepsItsCorner) {
    QWidget form;
    auto* label = new TQtLabel(&form);
    label->setGeometry(16, 20, 24, 12);

    label->SetCaption(QStringLiteral("ab"));
    const int shortWidth = label->width();
    EXPECT_EQ(label->size(), label->sizeHint());

    label->SetCaption(QStringLiteral("a much longer caption than before"));
    EXPECT_GT(label->width(), shortWidth);
    EXPECT_EQ(label->size(), label->sizeHint());

    label->SetCaption(QStringLiteral("a"));
    EXPECT_LT(label->width(), shortWidth);
    EXPECT_EQ(label->pos(), QPoint(16, 20));
}

TEST(TLabel, CaptionPropertyAsTheFormSetsItResizes) {
    QWidget form;
    auto* label = new TQtLabel(&form);
    label->setGeometry(64, 20, 186, 12);
    label->setProperty("Caption", QStringLiteral("x"));
    EXPECT_EQ(label->text(), QStringLiteral("x"));
    EXPECT_EQ(label->Caption(), QStringLiteral("x"));
    EXPECT_LT(label->width(), 186);
    EXPECT_EQ(label->pos(), QPoint(64, 20));
    EXPECT_FALSE(label->wordWrap());
}

// TComboBox

class TComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Combo = new TQtComboBox(&Form);
        // What the form file sets on it once more.
        Combo->setEditable(true);
        Combo->setMaxVisibleItems(12);
        Combo->setInsertPolicy(QComboBox::NoInsert);
        Combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Alp"), QStringLiteral("Beta"),
                         QStringLiteral("Gamma")});
        Combo->setCurrentIndex(-1);
        Combo->setGeometry(10, 10, 120, 24);
        Form.show();
        QApplication::setActiveWindow(&Form);
        Combo->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Changes = std::make_unique<QSignalSpy>(Combo, &TQtComboBox::OnChange);
    }
    QLineEdit* Edit() const { return Combo->lineEdit(); }

    QWidget Form;
    TQtComboBox* Combo = nullptr;
    std::unique_ptr<QSignalSpy> Changes;
};

TEST_F(TComboBoxTest, IsAnEditableListThatAddsNothing) {
    EXPECT_TRUE(Combo->isEditable());
    EXPECT_EQ(Combo->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(Combo->maxVisibleItems(), 12);

    QTest::keyClicks(Edit(), "Delta");
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Combo->count(), 4);
}

TEST_F(TComboBoxTest, SelectionFromCodeRaisesNothing) {
    Combo->setCurrentIndex(2);
    Combo->setEditText(QStringLiteral("Gamma"));
    Combo->addItems({QStringLiteral("Delta")});
    Combo->setCurrentIndex(0);
    EXPECT_EQ(Changes->count(), 0);
}

TEST_F(TComboBoxTest, PickWithTheKeyboardRaisesOnceAndEnterAddsNoMore) {
    Combo->setCurrentIndex(0);
    QTest::keyClick(Combo, Qt::Key_Down);
    EXPECT_EQ(Combo->currentIndex(), 1);
    EXPECT_EQ(Changes->count(), 1);
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Changes->count(), 1);
    EXPECT_EQ(Combo->currentText(), QStringLiteral("Alp"));
}

TEST_F(TComboBoxTest, PickFromThePopupRaisesOnce) {
    Combo->setCurrentIndex(0);
    Combo->showPopup();
    QAbstractItemView* list = Combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect cell = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Combo->currentIndex(), 2);
    EXPECT_EQ(Combo->currentText(), QStringLiteral("Beta"));
    EXPECT_EQ(Changes->count(), 1);
}

TEST_F(TComboBoxTest, EveryKeystrokeRaisesAndTheIndexFollowsAnExactMatch) {
    struct TStep {
        const char* Keys;
        const char* Shown;
        int Index;
    };
    const TStep steps[] = {
        {"A", "A", -1},    {"l", "Al", -1},     {"p", "Alp", 1},    {"h", "Alph", -1},
        {"a", "Alpha", 0}, {"s", "Alphas", -1}, {"\b", "Alpha", 0},
    };
    int keystrokes = 0;
    for (const TStep& step : steps) {
        QTest::keyClicks(Edit(), step.Keys);
        keystrokes += static_cast<int>(std::strlen(step.Keys));
        SCOPED_TRACE(step.Shown);
        EXPECT_EQ(Edit()->text(), QString::fromLatin1(step.Shown));
        EXPECT_EQ(Combo->currentIndex(), step.Index);
        EXPECT_EQ(Edit()->cursorPosition(), Edit()->text().size());
        EXPECT_EQ(Changes->count(), keystrokes);
    }
}

TEST_F(TComboBoxTest, TypedTextAndCursorSurviveLeavingAMatch) {
    QTest::keyClicks(Edit(), "Gamma");
    ASSERT_EQ(Combo->currentIndex(), 3);
    QTest::keyClick(Edit(), Qt::Key_Home);
    QSignalSpy texts(Combo, &QComboBox::editTextChanged);
    QTest::keyClicks(Edit(), "X");
    // The field is never seen empty or back at the entry on the way.
    for (const QList<QVariant>& emitted : texts)
        EXPECT_EQ(emitted.value(0).toString(), QStringLiteral("XGamma"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("XGamma"));
    EXPECT_EQ(Edit()->cursorPosition(), 1);
    EXPECT_EQ(Combo->currentIndex(), -1);
    EXPECT_EQ(Changes->count(), 6);
}

TEST_F(TComboBoxTest, MatchIsExactAndCaseSensitiveAndNothingIsCompleted) {
    QTest::keyClicks(Edit(), "Gam");
    EXPECT_EQ(Edit()->text(), QStringLiteral("Gam"));
    EXPECT_EQ(Combo->currentIndex(), -1);
    Edit()->clear();
    QTest::keyClicks(Edit(), "beta");
    EXPECT_EQ(Combo->currentIndex(), -1);
    EXPECT_EQ(Edit()->text(), QStringLiteral("beta"));
    // Leaving the field does not pick the entry that matches but for case.
    QTest::keyClick(Edit(), Qt::Key_Return);
    Combo->clearFocus();
    EXPECT_EQ(Combo->currentIndex(), -1);
    EXPECT_EQ(Edit()->text(), QStringLiteral("beta"));
    EXPECT_EQ(Changes->count(), 7);
}

// TListView

class TListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        List = new TQtListView(&Form);
        List->setColumnCount(2);
        List->setGeometry(0, 0, 260, 120);
        for (int i = 0; i < 3; ++i) {
            auto* row = new QTreeWidgetItem(List, {QString::number(i + 1), QStringLiteral("x")});
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            new QTreeWidgetItem(row, {QStringLiteral("child")});
        }
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }
    QPoint CentreOf(int row) const {
        return List->visualItemRect(List->topLevelItem(row)).center();
    }
    // Through the window, so the view gets the press, release, double click, release of a user.
    void DoubleClick(QPoint inViewport) const {
        QTest::mouseDClick(Form.windowHandle(), Qt::LeftButton, {},
                           List->viewport()->mapTo(&Form, inViewport));
    }

    QWidget Form;
    TQtListView* List = nullptr;
};

TEST_F(TListViewTest, IsAReadOnlySingleRowReport) {
    EXPECT_FALSE(List->rootIsDecorated());
    EXPECT_FALSE(List->itemsExpandable());
    EXPECT_EQ(List->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(List->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(List->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(List->isSortingEnabled());
    EXPECT_FALSE(List->isHeaderHidden());
    EXPECT_FALSE(List->header()->sectionsMovable());
    EXPECT_TRUE(List->uniformRowHeights());
}

TEST_F(TListViewTest, SelectionLooksTheSameWithoutFocus) {
    const QPalette before = QApplication::palette();
    QPalette dim = before;
    dim.setColor(QPalette::Active, QPalette::Highlight, Qt::darkBlue);
    dim.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
    dim.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    dim.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(dim);
    const TQtListView list;
    QApplication::setPalette(before);

    const QPalette colours = list.palette();
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::Highlight), QColor(Qt::darkBlue));
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        EXPECT_EQ(colours.color(QPalette::Inactive, role), colours.color(QPalette::Active, role));
}

TEST_F(TListViewTest, DoubleClickOnARowSelectsItAndRaisesOnceWithoutEditingOrExpanding) {
    QSignalSpy clicks(List, &TQtListView::OnDblClick);
    DoubleClick(CentreOf(1));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(List->selectedItems().size(), 1);
    EXPECT_EQ(List->selectedItems().front(), List->topLevelItem(1));
    EXPECT_FALSE(List->topLevelItem(1)->isExpanded());
    EXPECT_EQ(List->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(List->topLevelItemCount(), 3);
}

TEST_F(TListViewTest, DoubleClickBelowTheRowsRaisesToo) {
    QSignalSpy clicks(List, &TQtListView::OnDblClick);
    DoubleClick(QPoint(10, List->viewport()->height() - 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(TListViewTest, OnlyOneRowIsEverSelected) {
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, CentreOf(0));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::ControlModifier, CentreOf(2));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::ShiftModifier, CentreOf(1));
    ASSERT_EQ(List->selectedItems().size(), 1);
    EXPECT_EQ(List->selectedItems().front(), List->topLevelItem(1));
}

// Colours

// WCAG 2's contrast ratio, (L1 + 0.05) / (L2 + 0.05) of the relative luminances, with the sRGB
// channels made linear (c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055) ^ 2.4). The expected
// values are that formula's, worked out apart from the editor; the first pairs are the ones
// WCAG's own examples give (21 : 1, #767676 the lightest grey to read on white at 4.5 : 1).
// QColor gives its channels as floats, hence the tolerance.
TEST(Colours, ContrastRatioIsWcags) {
    const struct {
        QColor First, Second;
        double Ratio;
    } cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},
        {QColor(0x76, 0x76, 0x76), QColor(255, 255, 255), 4.542224959605253},
        {QColor(0x77, 0x77, 0x77), QColor(255, 255, 255), 4.478089453577214},
        {QColor(255, 0, 0), QColor(255, 255, 255), 3.9984767707539985},
        {QColor(255, 255, 255), QColor(0, 0, 255), 8.592471358428805},
        {QColor(0, 0, 0x80), QColor(0x2d, 0x2d, 0x2d), 1.1624772885865604},
        {QColor(10, 10, 10), QColor(0, 0, 0), 1.0607053967097675},
        {QColor(0x33, 0x66, 0x99), QColor(0xee, 0xee, 0xee), 5.169478814280447},
        {QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.First.name().toStdString() + " on " + c.Second.name().toStdString());
        EXPECT_NEAR(ContrastRatio(c.First, c.Second), c.Ratio, 1e-6);
    }
}

// Every channel value, through the same formula with the C library's pow.
TEST(Colours, ContrastRatioHoldsForEveryGrey) {
    for (int value = 0; value < 256; ++value) {
        const double c = value / 255.0;
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        SCOPED_TRACE(value);
        EXPECT_NEAR(ContrastRatio(QColor(255, 255, 255), QColor(value, value, value)),
                    1.05 / (linear + 0.05), 1e-6);
    }
}

} // namespace

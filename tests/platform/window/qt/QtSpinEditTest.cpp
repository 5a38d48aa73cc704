/*
 * Drives the Qt spin edit with simulated keys, input-method commits, mouse clicks and focus
 * changes, and checks the text and value it then reports. The fixture supplies one active window
 * with two fields and a push button that gives the focus somewhere to go. Table-driven tests reuse
 * the same field from row to row, so each row first empties and retypes it, or sets its bounds and
 * value anew. Focus is the state they share: typing needs it in the field, and the correction of
 * typed text is checked once it has left.
 */
#include "QtSpinEdit.h"

#include "SpinEditCases.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Found by GoogleTest through QString's namespace, so failures show the text, not its bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using qt::TQtCSpinEdit;

using spincases::IntMax;
using spincases::TField;

// A shown, active window with the two fields of the editor and a button to take the focus.
class TSpinEditTest : public testing::Test {
protected:
    // Exposure and activation are both waited for, because a widget in an inactive window does not
    // report hasFocus(), which Type asserts. A failed ASSERT here makes GoogleTest skip the test
    // body.
    void SetUp() override {
        Window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(Window.get());
        Cash = new TQtCSpinEdit(Window.get());
        // Only the upper bound is set; the lower bound and the step keep their defaults of 0 and
        // 1.
        Cash->setProperty("MaxValue", IntMax);
        Share = new TQtCSpinEdit(Window.get());
        Share->setProperty("MaxValue", 32767);
        Other = new QPushButton(QStringLiteral("OK"), Window.get());
        // The casts give the braced list one element type; three different pointer types would not
        // deduce.
        for (QWidget* w : {static_cast<QWidget*>(Cash), static_cast<QWidget*>(Share),
                           static_cast<QWidget*>(Other)}) {
            // Takes focus by Tab and by click whatever the style's default, so that clicking the
            // button really moves the focus out of a field.
            w->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(w);
        }
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    TQtCSpinEdit* Field(TField field) const { return field == TField::Cash ? Cash : Share; }

    static QLineEdit* Edit(TQtCSpinEdit* field) { return field->findChild<QLineEdit*>(); }

    // Replaces the whole text key by key. The ASSERTs return from this helper only, so after a
    // failure the calling test still goes on to its next line.
    static void Type(TQtCSpinEdit* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field->hasFocus());
        Edit(field)->selectAll();
        QTest::keyClick(Edit(field), Qt::Key_Delete);
        // A null QString equals an empty one, so this requires that the emptied field stays empty
        // and is not refilled with a number.
        ASSERT_EQ(field->Text(), QString());
        for (const QChar c : text) {
            // Only ASCII goes through the char overload of keyClick. The loop runs over UTF-16
            // units, so a full-width digit arrives as one commit.
            if (c.unicode() < 0x80) {
                QTest::keyClick(Edit(field), c.toLatin1());
            } else {
                // What a Japanese input method delivers when a character is committed.
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(Edit(field), &commit);
            }
        }
        ASSERT_EQ(field->Text(), text);
    }

    // In an active window setFocus delivers the focus-out event before it returns, so the caller
    // can read the corrected text at once.
    void LeaveField(TQtCSpinEdit* field) const {
        Other->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(field->hasFocus());
    }

    // The style option is filled by hand because initStyleOption is protected. Frame and button
    // symbols must match the field's own, as the style places the buttons by them. The result is
    // in the field's coordinates, as QTest's mouse calls expect.
    static QPoint ButtonCentre(TQtCSpinEdit* field, QStyle::SubControl button) {
        QStyleOptionSpinBox option;
        option.initFrom(field);
        option.frame = field->hasFrame();
        option.buttonSymbols = field->buttonSymbols();
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                             QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return field->style()->subControlRect(QStyle::CC_SpinBox, &option, button, field).center();
    }

    // Owns the layout, both fields and the button through Qt's parent links; the raw pointers
    // below are valid only as long as it lives.
    std::unique_ptr<QWidget> Window;
    TQtCSpinEdit* Cash = nullptr;
    TQtCSpinEdit* Share = nullptr;
    QPushButton* Other = nullptr;
};

TEST_F(TSpinEditTest, StartsAtZeroWithDefaults) {
    TQtCSpinEdit field;
    EXPECT_EQ(field.Text(), QStringLiteral("0"));
    EXPECT_EQ(field.MinValue(), 0);
    EXPECT_EQ(field.Increment(), 1);
    EXPECT_EQ(field.Value(), 0);
}

TEST_F(TSpinEditTest, PropertiesFromTheFormSetTheBoundsWithoutTouchingTheText) {
    TQtCSpinEdit field;
    // Written straight into the inner edit, which bypasses SetValue and its clamping.
    Edit(&field)->setText(QStringLiteral("40000"));
    // setProperty returns true only for a property the class declares; a misspelt name would
    // become a dynamic property and return false.
    EXPECT_TRUE(field.setProperty("MinValue", -7));
    EXPECT_TRUE(field.setProperty("MaxValue", 32767));
    EXPECT_TRUE(field.setProperty("Increment", 5));
    EXPECT_EQ(field.MinValue(), -7);
    EXPECT_EQ(field.MaxValue(), 32767);
    EXPECT_EQ(field.Increment(), 5);
    EXPECT_EQ(field.Text(), QStringLiteral("40000"));
    EXPECT_EQ(field.property("Value").toInt(), 40000);
    // Setting the bounds left 40000 alone, but a write to Value is clamped: 99999 becomes 32767.
    EXPECT_TRUE(field.setProperty("Value", 99999));
    EXPECT_EQ(field.Text(), QStringLiteral("32767"));
}

TEST_F(TSpinEditTest, TypedTextIsReadAndCorrectedOnFocusOut) {
    for (const auto& c : spincases::TypedCases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << c.Typed << "\"");
        TQtCSpinEdit* field = Field(c.Field);
        const QString typed = QString::fromUtf8(c.Typed);

        Type(field, typed);
        // Value() comes before Text() because the expected text is the one left after a read.
        EXPECT_EQ(field->Value(), c.Read);
        EXPECT_EQ(field->Text(), QString::fromUtf8(c.TextAfterRead));

        // Typed afresh, so that leaving is tested on text no earlier Value() call has touched. For
        // the same reason Text() is checked before Value() below.
        Type(field, typed);
        LeaveField(field);
        EXPECT_EQ(field->Text(), QString::fromUtf8(c.TextAfterLeave));
        EXPECT_EQ(field->Value(), c.ValueAfterLeave);
    }
}

// QAbstractSpinBox on its own interprets the text on Return; this pins that the typed text
// survives it.
TEST_F(TSpinEditTest, EnterLeavesTheTypedTextAlone) {
    for (const char* typed : spincases::EnterCases) {
        SCOPED_TRACE(typed);
        Type(Share, QString::fromUtf8(typed));
        QTest::keyClick(Edit(Share), Qt::Key_Return);
        EXPECT_EQ(Share->Text(), QString::fromUtf8(typed));
    }
}

TEST_F(TSpinEditTest, SetValueClampsAndShowsPlainDecimal) {
    for (const auto& c : spincases::SetValueCases) {
        SCOPED_TRACE(c.Set);
        // Both bounds are replaced before the value on each row, since an earlier row's range
        // would otherwise clamp this one.
        Cash->SetMinValue(c.Min);
        Cash->SetMaxValue(c.Max);
        Cash->SetValue(c.Set);
        EXPECT_EQ(Cash->Text(), QString::fromUtf8(c.Text));
    }
}

TEST_F(TSpinEditTest, ArrowKeysStepWithinTheBounds) {
    for (const auto& c : spincases::StepCases) {
        const bool up = c.Key == spincases::TArrow::Up;
        SCOPED_TRACE(testing::Message() << c.Start << (up ? " up" : " down"));
        Cash->SetMinValue(c.Min);
        Cash->SetMaxValue(c.Max);
        Cash->SetIncrement(c.Increment);
        // Typed rather than set, so the arrow key meets the start text exactly as written, without
        // a clamp beforehand.
        Type(Cash, QString::fromUtf8(c.Start));
        QTest::keyClick(Edit(Cash), up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(Cash->Text(), QString::fromUtf8(c.Text));
    }
}

TEST_F(TSpinEditTest, SmallButtonsStepAndRepeatWhileHeld) {
    Type(Share, QStringLiteral("5"));
    const QPoint up = ButtonCentre(Share, QStyle::SC_SpinBoxUp);
    const QPoint down = ButtonCentre(Share, QStyle::SC_SpinBoxDown);
    // If the style gave both buttons the same point, the clicks below could not tell up from down.
    ASSERT_NE(up, down);

    QTest::mouseClick(Share, Qt::LeftButton, {}, up);
    EXPECT_EQ(Share->Text(), QStringLiteral("6"));
    QTest::mouseClick(Share, Qt::LeftButton, {}, down);
    QTest::mouseClick(Share, Qt::LeftButton, {}, down);
    EXPECT_EQ(Share->Text(), QStringLiteral("4"));

    Share->SetValue(32767);
    QTest::mouseClick(Share, Qt::LeftButton, {}, up);
    EXPECT_EQ(Share->Text(), QStringLiteral("32767"));

    Share->SetValue(0);
    QTest::mousePress(Share, Qt::LeftButton, {}, up);
    const int threshold = Share->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
    const int rate = Share->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate);
    // A press steps once at once and repeats only after the style's threshold. Four further
    // intervals leave room for late timers, since only a value above 2 is required.
    QTest::qWait(threshold + 4 * rate);
    QTest::mouseRelease(Share, Qt::LeftButton, {}, up);
    EXPECT_GT(Share->Value(), 2);
}

TEST_F(TSpinEditTest, ButtonCommandSeesTheCorrectedField) {
    TQtCSpinEdit* watched = nullptr;
    QString seen;
    // The press on the button moves the focus and clicked comes with the release, so the handler
    // runs after the correction. It dereferences watched, which must be set before each click.
    QObject::connect(Other, &QPushButton::clicked, [&] { seen = watched->Text(); });
    for (const auto& c : spincases::CommandCases) {
        SCOPED_TRACE(c.Typed);
        watched = Field(c.Field);
        Type(watched, QString::fromUtf8(c.Typed));
        QTest::mouseClick(Other, Qt::LeftButton);
        EXPECT_EQ(seen, QString::fromUtf8(c.Seen));
    }
}

} // namespace

namespace {

// What a screen reader reads of a field: the number it shows and its bounds, with no change to
// what is typed in it.
TEST_F(TSpinEditTest, AssistiveToolsReadTheShownNumberWithoutChangingTheText) {
    // The interface belongs to Qt's accessibility cache, so nothing here deletes it.
    const auto valueOf = [](TQtCSpinEdit* field) {
        return QAccessible::queryAccessibleInterface(field)->valueInterface();
    };
    Cash->SetValue(123456789);
    QAccessibleValueInterface* cash = valueOf(Cash);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->currentValue().toInt(), 123456789);
    EXPECT_EQ(cash->minimumValue().toInt(), 0);
    EXPECT_EQ(cash->maximumValue().toInt(), IntMax);
    EXPECT_EQ(cash->minimumStepSize().toInt(), 1);
    EXPECT_EQ(valueOf(Share)->maximumValue().toInt(), 32767);

    // The leading 12 is not salvaged: text that is not wholly a number reads as 0, while " +77"
    // with its space and sign reads as 77. Text() is checked after each read to show that reading
    // rewrote nothing.
    Type(Share, QStringLiteral("12a"));
    EXPECT_EQ(valueOf(Share)->currentValue().toInt(), 0) << "no number: the field reads as 0";
    EXPECT_EQ(Share->Text(), QStringLiteral("12a")) << "the user's typing stays";
    Type(Share, QStringLiteral(" +77"));
    EXPECT_EQ(valueOf(Share)->currentValue().toInt(), 77);
    EXPECT_EQ(Share->Text(), QStringLiteral(" +77"));
}

} // namespace

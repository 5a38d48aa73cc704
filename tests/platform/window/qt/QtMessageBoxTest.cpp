// The message box stand-in with real boxes, and the application object's exception display.

#include "BoxScript.h"
#include "MessageBox.h"
#include "QtApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs `act` on the first box that shows up, then hands back what MessageBoxA answered.
int AnswerRealBox(unsigned style, const std::function<void(QMessageBox*)>& act,
                  QMessageBox** seen = nullptr) {
    // Queued before the call below, because MessageBoxA does not return until the box is answered.
    // The timer fires in the event loop that runs meanwhile, while the locals captured by
    // reference still exist.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        // The box may not be visible at the first look, so the search is repeated for up to five
        // seconds. On a timeout the macro returns from the lambda, so `act` is never handed a null
        // box.
        QTRY_VERIFY_WITH_TIMEOUT((box =
                                      [] {
                                          for (QWidget* w : QApplication::topLevelWidgets())
                                              if (auto* b = qobject_cast<QMessageBox*>(w);
                                                  b && b->isVisible())
                                                  return b;
                                          return static_cast<QMessageBox*>(nullptr);
                                      }()) != nullptr,
                                 5000);
        if (seen != nullptr)
            *seen = box;
        act(box);
    });
    return MessageBoxA(nullptr, "本文", "カザミドリ３ Editor", style);
}

// One style passed to MessageBoxA with the icon it must bring and whether a Cancel button goes
// with it.
struct TKind {
    unsigned Style;
    QMessageBox::Icon Icon;
    bool HasCancel;
};

TEST(MessageBox, EachKindHasItsIconButtonsAndTitleAndNoOwner) {
    // 33 is the one style here that offers a choice, which is why the tests of declined boxes use
    // it too.
    const TKind kinds[] = {{16, QMessageBox::Critical, false},
                           {48, QMessageBox::Warning, false},
                           {33, QMessageBox::Question, true},
                           {64, QMessageBox::Information, false}};
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.Style);
        QMessageBox* seen = nullptr;
        const int answer = AnswerRealBox(
            kind.Style,
            [&](QMessageBox* box) {
                EXPECT_EQ(box->icon(), kind.Icon);
                EXPECT_EQ(box->windowTitle(), QStringLiteral("カザミドリ３ Editor"));
                EXPECT_EQ(box->text(), QStringLiteral("本文"));
                // With neither a parent nor modality the box blocks no other window, although the
                // caller waits for its answer.
                EXPECT_EQ(box->parentWidget(), nullptr);
                EXPECT_EQ(box->windowModality(), Qt::NonModal);
                EXPECT_EQ(box->button(QMessageBox::Cancel) != nullptr, kind.HasCancel);
                // The click ends the wait. MessageBoxA returns only after it, so the checks on the
                // box have to come first.
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            },
            &seen);
        EXPECT_EQ(answer, IDOK);
    }
}

TEST(MessageBox, AConfirmationAnswersCancelWhenDeclinedOrDismissed) {
    // Four ways to end the wait without OK, all of which must give the same answer. The last
    // ignores the box it is handed, since CloseAllMessageBoxes finds the open ones itself.
    const std::vector<std::pair<const char*, std::function<void(QMessageBox*)>>> ways{
        {"cancel button",
         [](QMessageBox* box) {
             QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
         }},
        {"escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"title bar", [](QMessageBox* box) { box->close(); }},
        {"closed from outside", [](QMessageBox*) { CloseAllMessageBoxes(); }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AnswerRealBox(33, act), IDCANCEL);
    }
}

TEST(MessageBox, OtherWindowsKeepWorkingWhileABoxWaits) {
    QWidget window;
    QPushButton button("x", &window);
    window.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // Both clicks happen before MessageBoxA returns. The one on the other window comes first, as
    // OK ends the wait, and the count of 1 shows that its handler ran.
    const int answer = AnswerRealBox(33, [&](QMessageBox* box) {
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(clicks, 1);
}

TEST(MessageBox, TheHookRecordsAndAnswersWithoutShowing) {
    // While this object lives, MessageBoxA takes its answers from the script and records each
    // call. One Cancel() covers one box: the first call gets IDCANCEL and the second falls back to
    // IDOK.
    TBoxScript boxes;
    boxes.Cancel();
    EXPECT_EQ(MessageBoxA(nullptr, "問", "題", 33), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "済", "題", 64), IDOK) << "unscripted boxes answer OK";
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].Text, std::string("問"));
    EXPECT_EQ(boxes.Calls[0].Title, std::string("題"));
    EXPECT_EQ(boxes.Calls[0].Style, 33u);
    // topLevelWidgets() lists hidden windows as well, so even a box that was made but not shown
    // would be found here.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
}

// Throws out of event delivery itself when it gets a QEvent::User, as a failing handler would.
// Other events are handled as usual.
class TThrowing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("壊れた");
        return QObject::event(e);
    }
};

TEST(Application, AnExceptionLeavingAHandlerIsShownAndTheLoopGoesOn) {
    ASSERT_NE(Application, nullptr);
    Application->SetTitle("カザミドリ３ Editor");
    // In place before the event is delivered, so that the exception's box is recorded instead of
    // waiting for someone to press OK.
    TBoxScript boxes;
    TThrowing target;
    // The posted event belongs to Qt from here on and is delivered only when the loop runs, which
    // the QTRY macro below sees to. The timer's flag then shows that the loop survived the
    // exception.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    bool after = false;
    QTimer::singleShot(0, [&] { after = true; });
    QTRY_VERIFY_WITH_TIMEOUT(after, 2000);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    // The box shows what() as its text, the application's title as its own, and style 16, the one
    // with the critical icon in the kinds above.
    EXPECT_EQ(boxes.Calls[0].Text, std::string("壊れた"));
    EXPECT_EQ(boxes.Calls[0].Title, std::string("カザミドリ３ Editor"));
    EXPECT_EQ(boxes.Calls[0].Style, 16u);
}

} // namespace

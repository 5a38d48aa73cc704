// The application object on Win32 through the neutral box's seam: an exception that leaves a
// handler is shown under the application's title and the loop goes on; Terminate ends the loop.
// Without <windows.h>, whose names of the box's kind are macros.

#include "Application.h"
#include "MessageBox.h"
#include "Unit1Resource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class TPlainForm : public TForm {
public:
    TPlainForm() : TForm(Unit1Resource()) {}
};

class ApplicationWin32 : public testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook([this](const TMessageBoxCall& call) {
            Boxes.push_back(call);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHook({}); }

    int Argc = 1;
    char Name[4] = "kz3";
    char* Argv[2] = {Name, nullptr};
    std::vector<TMessageBoxCall> Boxes;
};

TEST_F(ApplicationWin32, AnExceptionFromAQueuedCallIsShownUnderTheTitleAndTheLoopGoesOn) {
    TApplication application(Argc, Argv);
    application.Initialize();
    application.SetTitle("カザミドリ３");
    TPlainForm* form = nullptr;
    application.CreateForm(form);
    bool after = false;
    application.Queue([] { throw std::runtime_error("ファイルのオープンに失敗しました。"); });
    application.Queue([&] {
        after = true;
        form->Close();
    });
    application.Run();
    EXPECT_TRUE(after);
    ASSERT_EQ(Boxes.size(), 1U);
    EXPECT_EQ(Boxes[0].Text, "ファイルのオープンに失敗しました。");
    EXPECT_EQ(Boxes[0].Title, "カザミドリ３");
    EXPECT_EQ(Boxes[0].Style, MB_OK | MB_ICONERROR);
}

TEST_F(ApplicationWin32, TerminateEndsTheLoopWithTheFormOpen) {
    TApplication application(Argc, Argv);
    TPlainForm* form = nullptr;
    application.CreateForm(form);
    application.Queue([&application] { application.Terminate(); });
    application.Run();
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(Boxes.empty());
}

} // namespace

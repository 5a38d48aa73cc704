// MessageBoxA of the neutral header on Win32: its test seam, as the Linux build has it. Without
// <windows.h>, whose names of the same kind are macros.

#include "MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MessageBoxWin32, HookRecordsEachBoxAndGivesTheAnswer) {
    std::vector<TMessageBoxCall> calls;
    SetMessageBoxHook([&calls](const TMessageBoxCall& call) {
        calls.push_back(call);
        return call.Style == 33 ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "資金を書き換えますか？", "カザミドリ３", 33), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "完了しました。", "カザミドリ３", 64), IDOK);
    SetMessageBoxHook({});
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].Text, "資金を書き換えますか？");
    EXPECT_EQ(calls[0].Title, "カザミドリ３");
    EXPECT_EQ(calls[0].Style, 33U);
    EXPECT_EQ(calls[1].Style, 64U);
}

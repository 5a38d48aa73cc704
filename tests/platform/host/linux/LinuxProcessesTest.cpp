// A real process found by the program of the game's registered command.

#include "LinuxProcesses.h"
#include "Processes.h"
#include "TestFiles.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A process of our own whose program file is named as the game's: Linux shows it by its Unix
// path, which carries no drive, so its name decides.
TEST(Processes, ARunningProgramIsFoundByItsNameRegardlessOfCase) {
    SetProcessFolder({});
    TTempDir folder;
    const auto program = folder / "kz3.exe";
    std::filesystem::copy_file("/bin/sleep", program);
    EXPECT_FALSE(IsProgramRunning("C:\\KZ3\\KZ3.EXE"));

    QProcess process;
    process.start(QString::fromStdString(program.string()), {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([] { return IsProgramRunning("C:\\KZ3\\KZ3.EXE"); }, 5000));
    EXPECT_FALSE(IsProgramRunning("C:\\KZ3\\KZ4.EXE"));
    EXPECT_FALSE(IsProgramRunning(""));
    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(IsProgramRunning("C:\\KZ3\\KZ3.EXE"));
}

} // namespace

// The editor's command line: what it takes, what it refuses, and what the program prints.

#include "EditorCommandLine.h"

#include "TestFiles.h"

#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using TAction = TCommandLine::TAction;

TEST(CommandLine, TakesOneSaveOrOneOptionAndRefusesTheRest) {
    struct TCase {
        std::vector<const char*> Arguments; // after the program's name
        TAction Action;
        const char* File;    // Run only
        const char* Problem; // Refuse only: a part of the line
    };
    const std::vector<TCase> cases{
        {{}, TAction::Run, "", nullptr},
        {{"AV1.DAT"}, TAction::Run, "AV1.DAT", nullptr},
        {{"/home/p/.wine/drive_c/KZ3/USR/av2.dat"},
         TAction::Run,
         "/home/p/.wine/drive_c/KZ3/USR/av2.dat",
         nullptr},
        {{"\x83\x4A.DAT"}, TAction::Run, "\x83\x4A.DAT", nullptr}, // bytes stay as given
        {{"-"}, TAction::Run, "-", nullptr},
        {{"--", "--help"}, TAction::Run, "--help", nullptr},
        {{"--", "-x.DAT"}, TAction::Run, "-x.DAT", nullptr},
        {{"--"}, TAction::Run, "", nullptr},
        {{"--help"}, TAction::Help, "", nullptr},
        {{"--version"}, TAction::Version, "", nullptr},
        {{"--bogus"}, TAction::Refuse, "", "unknown option '--bogus'"},
        {{"-style", "Fusion"}, TAction::Refuse, "", "unknown option '-style'"},
        {{"AV1.DAT", "-x"}, TAction::Refuse, "", "unknown option '-x'"},
        {{"AV1.DAT", "AV2.DAT"}, TAction::Refuse, "", "too many arguments"},
        {{"--help", "AV1.DAT"}, TAction::Refuse, "", "too many arguments"},
        {{"--version", "--help"}, TAction::Refuse, "", "too many arguments"},
        {{"--", "a", "b"}, TAction::Refuse, "", "too many arguments"},
        {{""}, TAction::Refuse, "", "a file name is empty"},
        // The option's value is the word after it or after "=": an empty one names nothing, as
        // kz3save says.
        {{"--language="}, TAction::Refuse, "", "--language takes ja or en, not ''"},
        {{"--language", "fr", "AV1.DAT"}, TAction::Refuse, "", "not 'fr'"},
        {{"--language=en", "AV1.DAT"}, TAction::Run, "AV1.DAT", nullptr},
        {{"AV1.DAT", "--language", "ja"}, TAction::Run, "AV1.DAT", nullptr},
        // --no-backup goes with a file, and with nothing; after -- it is a file.
        {{"--no-backup", "AV1.DAT"}, TAction::Run, "AV1.DAT", nullptr},
        {{"AV1.DAT", "--no-backup"}, TAction::Run, "AV1.DAT", nullptr},
        {{"--", "--no-backup"}, TAction::Run, "--no-backup", nullptr},
    };
    for (const TCase& c : cases) {
        std::vector<const char*> argv{"kz3editor"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        std::string shown;
        for (const char* argument : c.Arguments)
            shown += std::string(" [") + argument + "]";
        SCOPED_TRACE(shown);
        const TCommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.Action, c.Action);
        EXPECT_EQ(line.File, c.File);
        const bool noBackup = c.Arguments.size() > 0 && c.Arguments[0] != std::string("--") &&
                              std::find(c.Arguments.begin(), c.Arguments.end(),
                                        std::string("--no-backup")) != c.Arguments.end();
        if (c.Action == TAction::Run) {
            EXPECT_EQ(line.NoBackup, noBackup);
        }
        if (c.Problem != nullptr) {
            EXPECT_NE(line.Problem().find(c.Problem), std::string::npos) << line.Problem();
        } else {
            EXPECT_EQ(line.Problem(), "");
        }
    }
}

// The language comes from the one parse, wherever it stands, even after a mistake, so that the
// refusal is said in it; after "--" it is a file's name.
TEST(CommandLine, TheLanguageIsTheLastOneNamedBeforeTheFiles) {
    struct TCase {
        std::vector<const char*> Arguments;
        std::optional<TLanguage> Language;
        TAction Action;
    };
    const std::vector<TCase> cases{
        {{"--language", "en"}, TLanguage::English, TAction::Run},
        {{"--language=JA", "AV1.DAT"}, TLanguage::Japanese, TAction::Run},
        {{"--bogus", "--language", "en"}, TLanguage::English, TAction::Refuse},
        {{"--language", "en", "--language", "xx"}, TLanguage::English, TAction::Refuse},
        {{"--language", "xx", "--language=ja"}, TLanguage::Japanese, TAction::Refuse},
        {{"--", "--language", "en"}, std::nullopt, TAction::Refuse},
        {{"AV1.DAT"}, std::nullopt, TAction::Run},
    };
    for (const TCase& c : cases) {
        std::vector<const char*> argv{"kz3editor"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        const TCommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.Language, c.Language) << argv[1];
        EXPECT_EQ(line.Action, c.Action) << argv[1];
    }
}

struct TRun {
    int ExitCode;
    QByteArray Out;
    QByteArray Err;
};

// The installed program itself, on a platform that does not exist: whatever is answered here is
// answered without a display.
TRun RunProgram(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KZ3_EDITOR_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CommandLineProgram, RefusesWithOneLineOnStandardErrorAndExitCodeTwo) {
    const std::vector<std::pair<QStringList, const char*>> cases{
        {{"--bogus"}, "--bogus"},
        {{"AV1.DAT", "AV2.DAT"}, "too many arguments"},
        {{"-platform", "xcb"}, "-platform"},
    };
    for (const auto& [arguments, named] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const TRun run = RunProgram(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.startsWith("kz3editor: ")) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.endsWith('\n'));
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(named)) << run.Err.toStdString();
    }
}

TEST(CommandLineProgram, HelpAndVersionGoToStandardOutput) {
    const TRun help = RunProgram({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith("Usage: kz3editor [FILE]\n")) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.contains("--version"));
    EXPECT_EQ(help.Err, "");

    const TBytes licence = ReadFile(KZ3_LICENSE_FILE);
    const TRun version = RunProgram({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.toStdString(),
              "kz3editor " KZ3_VERSION "\n\n" + std::string(licence.begin(), licence.end()));
    EXPECT_TRUE(version.Out.contains("MIT License"));
    EXPECT_TRUE(version.Out.contains("Copyright (c) 2026 The kz3editor authors"));
    EXPECT_EQ(version.Err, "");
}

} // namespace

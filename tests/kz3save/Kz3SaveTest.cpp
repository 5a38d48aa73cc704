// kz3save as a shell runs it: the built program in a child process, its exit status, its two
// streams, and the file's bytes afterwards. The bytes expected come from the file layout written
// out here, never from the program's code.

#include "CopyFolder.h"
#include "ProgramRun.h"
#include "TestFiles.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

// Where the file keeps what the commands touch.
constexpr std::size_t PricesAt = 3752, PriceStride = 26;
constexpr std::size_t HoldingsAt = 4688;
constexpr std::size_t RatesAt = 4778;
constexpr std::size_t FundsAt = 5044;
constexpr std::size_t StockValueAt = 5068;
constexpr std::size_t DebtAt = 6188;
constexpr std::size_t LoansAt = 6232;

fs::path Program() {
    return KZ3SAVE_PROGRAM;
}
fs::path FaultyProgram() {
    return KZ3SAVE_FAULTS_PROGRAM;
}

std::int32_t StockValueIn(const TBytes& file) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 36; ++i)
        sum += static_cast<std::uint32_t>(GetI16(file, HoldingsAt + 2 * i) *
                                          GetI16(file, PricesAt + PriceStride * i));
    return static_cast<std::int32_t>(sum);
}

TBytes WithHoldings(TBytes file, int first, int last, int count) {
    for (int i = first; i <= last; ++i)
        PutI16(file, HoldingsAt + 2 * i, count);
    PutI32(file, StockValueAt, StockValueIn(file));
    return file;
}

TBytes WithCash(TBytes file, std::int64_t cash) {
    PutI32(file, FundsAt, cash);
    return file;
}

// The file as removing loan `slot` (0 to 4) leaves it.
TBytes WithoutLoan(TBytes file, int slot) {
    for (int k = slot; k < 4; ++k) {
        std::copy_n(file.begin() + LoansAt + 8 * (k + 1), 8, file.begin() + LoansAt + 8 * k);
        std::copy_n(file.begin() + RatesAt + 2 * (k + 1), 2, file.begin() + RatesAt + 2 * k);
    }
    std::fill_n(file.begin() + LoansAt + 32, 8, 0);
    std::fill_n(file.begin() + RatesAt + 8, 2, 0);
    std::uint32_t debt = 0;
    for (int k = 0; k < 5; ++k)
        debt += static_cast<std::uint32_t>(GetI32(file, LoansAt + 8 * k));
    PutI32(file, DebtAt, static_cast<std::int32_t>(debt));
    return file;
}

// Cash 1000, stock i held i times at 100 + i (value 77910), loans in slots 0 to 2, a stored
// value and debt total that match nothing.
TBytes StandardSave() {
    return TSaveBuilder()
        .Name("\x95\x97\x8C\xA9") // 風見 in CP932
        .Loan(0, 500, 1996, 4, 1)
        .Rate(0, 5)
        .Loan(1, 12345, 1997, 5, 2)
        .Rate(1, 7)
        .Loan(2, 99, 1998, 6, 3)
        .Rate(2, 9)
        .DebtTotal(1)
        .StockValue(4242)
        .Bytes;
}

class TKz3Save : public ::testing::Test {
protected:
    fs::path Save(const fs::path& name, const TBytes& bytes = StandardSave()) {
        const fs::path path = Folder.Path() / name;
        WriteFile(path, bytes);
        return path;
    }
    // On Linux the game's registration is looked for in a home and a prefix of the test's own.
    // `environment` comes on top (under Wine, the child's Windows environment: Wine's own
    // variables are left alone there, or the child would start in another prefix).
    TProgramRun Run(const TArgs& arguments, const fs::path& program = Program(),
                    std::vector<std::pair<std::string, std::string>> environment = {},
                    TOutput output = TOutput::File) {
#ifndef _WIN32
        // No display, and a Qt platform that does not exist: a program that made an application
        // object would stop there. The copies go to the home's data folder.
        environment.insert(environment.begin(), {{"HOME", S(Folder / "home")},
                                                 {"WINEPREFIX", S(Folder / "no-prefix")},
                                                 {"DISPLAY", ""},
                                                 {"WAYLAND_DISPLAY", ""},
                                                 { "QT_QPA_PLATFORM",
                                                   "no-such-platform" }});
        environment.emplace(environment.begin(), "XDG_DATA_HOME", "");
#endif
#ifdef _WIN32
        // The copies before writes in the test's folder, not the test prefix's.
        environment.emplace(environment.begin(), "LOCALAPPDATA", S(Folder / "local"));
#endif
        return RunProgram(program, arguments, environment, output);
    }
    // A path as the program is given it and says it: UTF-8 (on Linux, its bytes).
    static std::string S(const fs::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

    // Where the copies of this test's runs go: its home's data folder, its own LOCALAPPDATA.
    fs::path Copies() const {
#ifdef _WIN32
        return Folder / "local" / "kz3editor" / "backups";
#else
        return Folder / "home" / ".local" / "share" / "kz3editor" / "backups";
#endif
    }
    std::vector<fs::path> CopiesOfSave(const fs::path& save) const {
        return CopiesOf(save, Copies());
    }

    TTempDir Folder;
};

TEST_F(TKz3Save, EachCommandWritesTheWindowsBytesAndSaysWhatChanged) {
    const TBytes save = StandardSave();
    struct TCase {
        TArgs Arguments; // before the file
        TBytes Expected;
        std::string Said; // after "FILE: "
    };
    const std::vector<TCase> cases{
        {{"set-cash", "777"}, WithCash(save, 777), "cash 1000 -> 777 (units of 10 yen)\n"},
        {{"set-cash", "2147483647"},
         WithCash(save, 2147483647),
         "cash 1000 -> 2147483647 (units of 10 yen)\n"},
        {{"set-cash", "0"}, WithCash(save, 0), "cash 1000 -> 0 (units of 10 yen)\n"},
        {{"set-cash", "007"}, WithCash(save, 7), "cash 1000 -> 7 (units of 10 yen)\n"},
        // "-0" is 0, as the window's field takes it.
        {{"set-cash", "-0"}, WithCash(save, 0), "cash 1000 -> 0 (units of 10 yen)\n"},
        {{"set-shares", "3", "4321"},
         WithHoldings(save, 2, 2, 4321),
         "shares of 3 小林組 2 -> 4321 (units of 10 shares); value of holdings 4242 -> 518448\n"},
        {{"set-shares", "小林組", "4321"},
         WithHoldings(save, 2, 2, 4321),
         "shares of 3 小林組 2 -> 4321 (units of 10 shares); value of holdings 4242 -> 518448\n"},
        {{"set-shares", "adk", "0"},
         WithHoldings(save, 18, 18, 0),
         "shares of 19 ＡＤＫ 18 -> 0 (units of 10 shares); value of holdings 4242 -> 75786\n"},
        {{"set-shares", "36", "32767"}, WithHoldings(save, 35, 35, 32767), ""},
        {{"set-shares", "3", "-0"}, WithHoldings(save, 2, 2, 0), ""},
        {{"set-shares", "all", "9999"},
         WithHoldings(save, 0, 35, 9999),
         "shares of all 36 stocks -> 9999 (units of 10 shares); value of holdings 4242 -> "
         "42295770\n"},
        {{"set-shares", "[全銘柄]", "1"}, WithHoldings(save, 0, 35, 1), ""},
        {{"remove-loan", "1"},
         WithoutLoan(save, 0),
         "loan 1 removed (due 1996-04-01, rate 5, 5,000 yen), the loans behind it moved up; debt "
         "total 1 -> 12444 (units of 10 yen)\n"},
        {{"remove-loan", "2"}, WithoutLoan(save, 1), ""},
        {{"remove-loan", "3"},
         WithoutLoan(save, 2),
         "loan 3 removed (due 1998-06-03, rate 9, 990 yen), the loans behind it moved up; debt "
         "total 1 -> 12845 (units of 10 yen)\n"},
    };
    for (const TCase& c : cases) {
        const fs::path file = Save("AV1.DAT");
        TArgs arguments = c.Arguments;
        arguments.push_back(S(file));
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const TProgramRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const TBytes after = ReadFile(file);
        EXPECT_TRUE(after == c.Expected) << "the file is not what the window would have written";
        if (!c.Said.empty()) {
            EXPECT_EQ(run.Out, S(file) + ": " + c.Said);
        } else {
            EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << run.Out;
        }
    }
}

TEST_F(TKz3Save, EachFileIsDoneOrRefusedOnItsOwnAndTheStatusSaysWhetherAllWereDone) {
    const fs::path first = Save("AV1.DAT"), last = Save("AV3.DAT");
    const TBytes save = StandardSave();
    const fs::path shortFile = Save("AV2.DAT", TBytes(save.begin(), save.begin() + 6271));
    const TProgramRun run = Run({"set-cash", "5", S(first), S(shortFile), S(last)});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, S(first) + ": cash 1000 -> 5 (units of 10 yen)\n" + S(last) +
                           ": cash 1000 -> 5 (units of 10 yen)\n");
    EXPECT_EQ(run.Err, "kz3save: " + S(shortFile) +
                           ": is 6271 bytes long, too short to be a save (at least 6272)\n");
    EXPECT_TRUE(ReadFile(first) == WithCash(StandardSave(), 5));
    EXPECT_TRUE(ReadFile(last) == WithCash(StandardSave(), 5));
    EXPECT_EQ(ReadFile(shortFile).size(), 6271u);

    const TProgramRun both = Run({"remove-loan", "1", S(first), S(last)});
    EXPECT_EQ(both.ExitCode, 0) << both.Err;
    EXPECT_TRUE(ReadFile(last) == WithoutLoan(WithCash(StandardSave(), 5), 0));

    // The same save twice in one call is changed once; each further call meets the table the
    // one before it left, and the fourth finds the slot empty.
    const TProgramRun twice = Run({"remove-loan", "1", S(last), S(last)});
    EXPECT_EQ(twice.ExitCode, 0) << twice.Err;
    EXPECT_TRUE(ReadFile(last) == WithoutLoan(WithoutLoan(WithCash(save, 5), 0), 0));
    EXPECT_EQ(Run({"remove-loan", "1", S(last)}).ExitCode, 0);
    const TBytes emptied = WithoutLoan(WithoutLoan(WithoutLoan(WithCash(save, 5), 0), 0), 0);
    EXPECT_TRUE(ReadFile(last) == emptied);
    EXPECT_EQ(Run({"remove-loan", "1", S(last)}).ExitCode, 1);
    EXPECT_TRUE(ReadFile(last) == emptied);

    // A name that begins with a dash is an option, after "--" a file (here a missing one: the
    // program runs in the tests' own folder).
    EXPECT_EQ(Run({"set-cash", "9", "-AV4.DAT"}).ExitCode, 2);
    const TProgramRun named = Run({"set-cash", "9", "--", "-AV4.DAT"});
    EXPECT_EQ(named.ExitCode, 1);
    EXPECT_EQ(named.Err, "kz3save: -AV4.DAT: no such file\n");
}

TEST_F(TKz3Save, ADryRunListsEachBlockWithItsOldAndNewBytesAndWritesNothing) {
    const fs::path file = Save("AV1.DAT");
    const TBytes save = StandardSave();
    const TProgramRun cash = Run({"set-cash", "--dry-run", "777", S(file)});
    EXPECT_EQ(cash.ExitCode, 0) << cash.Err;
    // 1000 is e8 03 00 00, 777 is 09 03 00 00.
    EXPECT_EQ(cash.Out, S(file) + ": dry run, nothing written: cash 1000 -> 777 (units of 10 yen)\n"
                                  "  4 bytes at 5044 (0x13B4): e8030000 -> 09030000\n");
    EXPECT_TRUE(ReadFile(file) == save);

    const TProgramRun loan = Run({"remove-loan", "2", "--dry-run", S(file)});
    EXPECT_EQ(loan.ExitCode, 0) << loan.Err;
    std::istringstream lines(loan.Out);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line))
        got.push_back(line);
    ASSERT_EQ(got.size(), 4u) << loan.Out;
    EXPECT_EQ(got[0].rfind(S(file) + ": dry run, nothing written: loan 2 removed", 0), 0u);
    EXPECT_EQ(got[1].rfind("  40 bytes at 6232 (0x1858): ", 0), 0u) << got[1];
    EXPECT_EQ(got[2].rfind("  10 bytes at 4778 (0x12AA): ", 0), 0u) << got[2];
    // The debt total, stored as 1, becomes 500 + 99.
    EXPECT_EQ(got[3], "  4 bytes at 6188 (0x182C): 01000000 -> 57020000");
    EXPECT_TRUE(ReadFile(file) == save);
}

TEST_F(TKz3Save, AMistakeInTheCommandLineReadsAndWritesNothingAndExitsWithTwo) {
    const fs::path file = Save("AV1.DAT");
    const std::string f = S(file);
    const std::vector<std::pair<TArgs, std::string>> cases{
        {{}, "no command given"},
        {{"frobnicate", f}, "unknown command 'frobnicate'"},
        {{"--bogus", "show", f}, "unknown option '--bogus'"},
        {{"show"}, "no FILE given"},
        {{"show", ""}, "a file name is empty"},
        {{"show", "--dry-run", f}, "--dry-run does not go with show"},
        {{"show", "--force", f}, "--force does not go with show"},
        {{"set-cash", "--json", "5", f}, "--json does not go with set-cash"},
        {{"set-cash", "777"}, "set-cash needs an AMOUNT and at least one FILE"},
        {{"set-cash", "12x", f}, "'12x' is not a number"},
        {{"set-cash", "1.5", f}, "'1.5' is not a number"},
        {{"set-cash", " 12", f}, "' 12' is not a number"},
        {{"set-cash", "+5", f}, "'+5' is not a number"},
        {{"set-cash", "", f}, "'' is not a number"},
        {{"set-cash", "2147483648", f}, "the cash 2147483648 is out of range"},
        {{"set-cash", "99999999999999999999999", f}, "out of range: it goes from 0 to 2147483647"},
        {{"set-cash", "-1", f}, "the cash -1 is out of range"},
        {{"set-shares", "3", "32768", f}, "the share count 32768 is out of range"},
        {{"set-shares", "3", "-5", f}, "the share count -5 is out of range"},
        {{"set-shares", "3", f}, "set-shares needs a STOCK, a COUNT and at least one FILE"},
        {{"set-shares", "0", "5", f}, "there is no stock '0'"},
        {{"set-shares", "37", "5", f}, "there is no stock '37'"},
        {{"set-shares", "四菱", "5", f}, "there is no stock '四菱'"},
        {{"set-shares", "", "5", f}, "there is no stock ''"},
        {{"remove-loan", "0", f}, "there is no loan slot 0: the slots are 1 to 5"},
        {{"remove-loan", "6", f}, "there is no loan slot 6"},
        {{"remove-loan", "first", f}, "'first' is not a number"},
        {{"remove-loan", "-0", f}, "there is no loan slot -0"},
        {{"set-shares", "-0", "5", f}, "there is no stock '-0'"},
        {{"show", f, "--language="}, "--language takes ja or en, not ''"},
    };
    for (const auto& [arguments, problem] : cases) {
        std::string shown;
        for (const std::string& a : arguments)
            shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const TProgramRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("kz3save: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(problem), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_NE(run.Err.find("(see kz3save --help)\n"), std::string::npos) << run.Err;
    }
    EXPECT_TRUE(ReadFile(file) == StandardSave());
}

TEST_F(TKz3Save, WhatIsNoSaveIsRefusedWithItsReasonAndLeftAsItWas) {
    fs::create_directory(Folder / "USR");
    const TBytes save = StandardSave();
    const TBytes tooShort(save.begin(), save.begin() + 6271);
    const fs::path shortFile = Save("SHORT.DAT", tooShort);
    const fs::path empty = Save("EMPTY.DAT", {});
    const fs::path file = Save("AV1.DAT");
    // Marked read-only: refused as the window refuses it, whoever runs it (show only reads: it
    // takes it, below).
    const fs::path readOnly = Save("AV9.DAT");
    fs::permissions(readOnly,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::vector<std::pair<TArgs, std::string>> cases{
        {{"set-cash", "5", S(readOnly)}, "cannot be opened for reading and writing"},
        {{"set-cash", "5", "--dry-run", S(readOnly)}, "cannot be opened for reading and writing"},
        {{"set-cash", "5", S(Folder / "USR")}, "is a folder, not a save"},
        {{"show", S(Folder / "USR")}, "is a folder, not a save"},
        {{"set-cash", "5", S(Folder / "NONE.DAT")}, "no such file"},
        {{"set-cash", "5", S(shortFile)}, "is 6271 bytes long, too short to be a save"},
        {{"set-shares", "all", "5", S(empty)}, "is 0 bytes long, too short to be a save"},
        {{"show", S(shortFile)}, "too short to be a save"},
        // Slot 4 is empty: the window lists no row for it, so it removes nothing there.
        {{"remove-loan", "4", S(file)}, "loan slot 4 holds no loan"},
        {{"remove-loan", "5", "--dry-run", S(file)}, "loan slot 5 holds no loan"},
    };
    for (const auto& [arguments, problem] : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        const TProgramRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("kz3save: " + arguments.back() + ": ", 0), 0u) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_NE(run.Err.find(problem), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(fs::exists(Folder / "NONE.DAT"));
    EXPECT_TRUE(ReadFile(readOnly) == StandardSave());

    // show opens for reading only, so a save marked read-only is shown.
    const TProgramRun shown = Run({"show", S(readOnly)});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
    EXPECT_EQ(shown.Out.rfind(S(readOnly) + "\n  date        1995-04-01\n", 0), 0u) << shown.Out;
    const TProgramRun json = Run({"show", "--json", S(readOnly)});
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    EXPECT_EQ(nlohmann::json::parse(json.Out)["cash_10yen"], 1000);
    EXPECT_TRUE(ReadFile(readOnly) == StandardSave());
    EXPECT_TRUE(ReadFile(shortFile) == tooShort);
    EXPECT_TRUE(ReadFile(empty).empty());
    EXPECT_TRUE(ReadFile(file) == StandardSave());
}

TEST_F(TKz3Save, ShowGivesWhatTheWindowShowsAsTextAndAsJson) {
    const fs::path file = Save("AV1.DAT");
    const TProgramRun text = Run({"show", S(file)});
    EXPECT_EQ(text.ExitCode, 0) << text.Err;
    EXPECT_EQ(text.Err, "");
    for (const char* line : {"  date        1995-04-01\n", "  name        風見\n",
                             "  cash        1000 x 10 yen = 10,000 yen\n",
                             "                3    102                   2  小林組\n",
                             "               36    135                  35  日木石油\n",
                             "  value of holdings, as stored: 4242 (shares held x price)\n",
                             "              2     1997-05-02     7         123,450\n",
                             "  debt total, as stored: 1 x 10 yen = 10 yen\n"})
        EXPECT_NE(text.Out.find(line), std::string::npos) << line << "\nin\n" << text.Out;
    EXPECT_EQ(text.Out.rfind(S(file) + "\n", 0), 0u);

    // Two files, two objects, one on each line.
    TBytes other = TSaveBuilder(6272, 7)
                       .Date(12, 11, 30)
                       .Funds(-5)
                       .Holding(0, -1)
                       .Loan(4, 2147483647, 2001, -56, 200)
                       .Rate(4, -3)
                       .DebtTotal(-2147483647 - 1)
                       .StockValue(-1)
                       .Bytes;
    const fs::path second = Save("AV2.DAT", other);
    const TProgramRun json = Run({"show", "--json", S(file), S(second)});
    EXPECT_EQ(json.ExitCode, 0) << json.Err;
    std::istringstream lines(json.Out);
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(lines, line)) {
        objects.push_back(nlohmann::json::parse(line));
        // Compact, with the members in their documented order: the line is what a JSON library
        // writes of the same object.
        const auto ordered = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(ordered.dump(), line);
        std::vector<std::string> keys;
        for (const auto& member : ordered.items())
            keys.push_back(member.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"file", "date", "name", "name_cp932_hex", "cash_10yen",
                                            "cash_yen", "stocks", "holdings_value_stored", "loans",
                                            "debt_total_10yen", "debt_total_yen"}));
        keys.clear();
        for (const auto& member : ordered["stocks"][35].items())
            keys.push_back(member.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"number", "name", "price", "held_10shares",
                                                  "held_shares"}));
        keys.clear();
        for (const auto& member : ordered["loans"][0].items())
            keys.push_back(member.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"slot", "due", "rate", "amount_10yen", "amount_yen"}));
    }
    ASSERT_EQ(objects.size(), 2u) << json.Out;

    const nlohmann::json& a = objects[0];
    EXPECT_EQ(a["file"], S(file));
    EXPECT_EQ(a["date"], nlohmann::json({{"year", 1995}, {"month", 4}, {"day", 1}}));
    EXPECT_EQ(a["name"], "風見");
    EXPECT_EQ(a["name_cp932_hex"], "95978ca9");
    EXPECT_EQ(a["cash_10yen"], 1000);
    EXPECT_EQ(a["cash_yen"], 10000);
    ASSERT_EQ(a["stocks"].size(), 36u);
    for (int i = 0; i < 36; ++i) {
        const nlohmann::json& stock = a["stocks"][i];
        EXPECT_EQ(stock["number"], i + 1);
        EXPECT_EQ(stock["price"], 100 + i);
        EXPECT_EQ(stock["held_10shares"], i);
        EXPECT_EQ(stock["held_shares"], 10 * i);
    }
    EXPECT_EQ(a["stocks"][0]["name"], "四菱商事");
    EXPECT_EQ(a["stocks"][18]["name"], "ＡＤＫ");
    EXPECT_EQ(a["holdings_value_stored"], 4242);
    EXPECT_EQ(a["loans"], nlohmann::json::parse(R"([
        {"slot":1,"due":{"year":1996,"month":4,"day":1},"rate":5,"amount_10yen":500,"amount_yen":5000},
        {"slot":2,"due":{"year":1997,"month":5,"day":2},"rate":7,"amount_10yen":12345,"amount_yen":123450},
        {"slot":3,"due":{"year":1998,"month":6,"day":3},"rate":9,"amount_10yen":99,"amount_yen":990}])"));
    EXPECT_EQ(a["debt_total_10yen"], 1);
    EXPECT_EQ(a["debt_total_yen"], 10);

    // Signed as stored, and yen beyond 32 bits.
    const nlohmann::json& b = objects[1];
    EXPECT_EQ(b["date"], nlohmann::json({{"year", 12}, {"month", 11}, {"day", 30}}));
    EXPECT_EQ(b["name"], "TEST");
    EXPECT_EQ(b["cash_10yen"], -5);
    EXPECT_EQ(b["cash_yen"], -50);
    EXPECT_EQ(b["stocks"][0]["held_10shares"], -1);
    EXPECT_EQ(b["holdings_value_stored"], -1);
    EXPECT_EQ(b["loans"], nlohmann::json::parse(R"([{"slot":5,"due":{"year":2001,"month":-56,
        "day":-56},"rate":-3,"amount_10yen":2147483647,"amount_yen":21474836470}])"));
    EXPECT_EQ(b["debt_total_10yen"], -2147483648LL);
    EXPECT_EQ(b["debt_total_yen"], -21474836480LL);

    // What show gives is what a command takes: the cash it shows, written back, changes nothing.
    const TProgramRun back = Run({"set-cash", std::to_string(a["cash_10yen"].get<int>()), S(file)});
    EXPECT_EQ(back.ExitCode, 0);
    EXPECT_TRUE(ReadFile(file) == StandardSave());
}

TEST_F(TKz3Save, AFailedWriteLeavesTheFileAsItWasAndExitsWithOne) {
    // Each command with the one span its write covers.
    const std::vector<std::pair<TArgs, TRange>> commands{
        {{"set-cash", "777"}, {5044, 5048}},
        {{"set-shares", "all", "9999"}, {4688, 5072}},
        {{"remove-loan", "1"}, {4778, 6272}}};
    for (const char* fault : {"write", "flush", "writes", "half"}) {
        for (const auto& [command, span] : commands) {
            SCOPED_TRACE(std::string(fault) + " " + command[0]);
            const fs::path file = Save("AV1.DAT");
            TArgs arguments{fault};
            arguments.insert(arguments.end(), command.begin(), command.end());
            arguments.push_back(S(file));
            const TProgramRun run = Run(arguments, FaultyProgram());
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err.rfind("kz3save: " + S(file) + ": writing failed", 0), 0u) << run.Err;
            if (std::string(fault) == "half") {
                // Half a change reached the file and could not be taken back: said so, and
                // still nothing outside the command's span is touched.
                EXPECT_NE(run.Err.find("may hold part of the change"), std::string::npos);
                EXPECT_TRUE(SameOutside(StandardSave(), ReadFile(file), {span}));
            } else {
                EXPECT_NE(run.Err.find("the file holds what it held before"), std::string::npos);
                EXPECT_TRUE(ReadFile(file) == StandardSave());
            }
        }
    }

    const fs::path file = Save("AV1.DAT");
    const TProgramRun read = Run({"read", "show", S(file)}, FaultyProgram());
    EXPECT_EQ(read.ExitCode, 1);
    EXPECT_EQ(read.Err, "kz3save: " + S(file) + ": could not be read\n");

    // The game saved between kz3save's read and its write: nothing is written over it.
    for (const auto& [command, span] : commands) {
        SCOPED_TRACE(command[0]);
        TArgs arguments{"changed"};
        arguments.insert(arguments.end(), command.begin(), command.end());
        arguments.push_back(S(file));
        const TProgramRun changed = Run(arguments, FaultyProgram());
        EXPECT_EQ(changed.ExitCode, 1);
        EXPECT_EQ(changed.Err, "kz3save: " + S(file) +
                                   ": changed after kz3save read it, or became too short: "
                                   "nothing written\n");
        EXPECT_TRUE(ReadFile(file) == StandardSave());
    }

    // A close that fails after the flush: the change is on the disk, and said so.
    const TProgramRun close = Run({"close", "set-cash", "777", S(file)}, FaultyProgram());
    EXPECT_EQ(close.ExitCode, 0);
    EXPECT_EQ(close.Out, S(file) + ": cash 1000 -> 777 (units of 10 yen)\n");
    EXPECT_EQ(close.Err, "kz3save: " + S(file) +
                             ": the change is written, but the file could not be closed\n");
    EXPECT_TRUE(ReadFile(file) == WithCash(StandardSave(), 777));
}

TEST_F(TKz3Save, AJapaneseNameReachesTheFileAndComesBackAsUtf8) {
    fs::create_directory(Folder.Path() / fs::path(u8"セーブ"));
    const fs::path file = Save(fs::path(u8"セーブ") / fs::path(u8"ＡＶ１.DAT"));
    const TProgramRun run = Run({"set-cash", "12", S(file)});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, S(file) + ": cash 1000 -> 12 (units of 10 yen)\n");
    EXPECT_NE(run.Out.find("セーブ"), std::string::npos);
    EXPECT_TRUE(ReadFile(file) == WithCash(StandardSave(), 12));

    const TProgramRun json = Run({"show", "--json", S(file)});
    EXPECT_EQ(nlohmann::json::parse(json.Out)["file"], S(file));
}

#ifdef _WIN32
// A Windows name may hold a lone surrogate, which UTF-8 cannot spell; read lossily it would be
// U+FFFD and name another file. The word is a mistake in the command line; the other file stays.
TEST_F(TKz3Save, AWordUtf8CannotSpellIsRefusedNotTakenForAnotherFile) {
    const fs::path other = Save(fs::path(L"AV\uFFFD.DAT"));
    const std::wstring lone = (Folder.Path() / L"AV").wstring() + L'\xD800' + L".DAT";
    const TProgramRun run = RunProgramWide(Program(), {L"set-cash", L"12", lone});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "kz3save: an argument cannot be used as a file name: it holds a character "
                       "that is not valid UTF-16 (see kz3save --help)\n");
    EXPECT_TRUE(ReadFile(other) == StandardSave());
}
#endif

// In Japanese every message is Japanese, written out here as a player reads it; what scripts
// read (the JSON, the dry run's lines of bytes, the version) is the same in both languages.
TEST_F(TKz3Save, InJapaneseTheMessagesAreJapaneseAndTheDataIsTheSame) {
    const TBytes save = StandardSave();
    const fs::path file = Save("AV1.DAT");
    const std::string f = S(file);
    const TArgs ja{"--language", "ja"};
    const auto inJapanese = [&](TArgs arguments) {
        arguments.insert(arguments.begin(), ja.begin(), ja.end());
        return Run(arguments);
    };

    struct TChange {
        TArgs Arguments;  // before the file
        std::string Said; // after "FILE: "
    };
    const TChange changes[] = {
        {{"set-cash", "777"}, "資金 1000 → 777（10 円単位）\n"},
        {{"set-shares", "3", "4321"},
         "3 小林組 の株数 2 → 4321（10 株単位）、株式評価額 4242 → 518448\n"},
        {{"set-shares", "all", "9999"},
         "全 36 銘柄の株数 → 9999（10 株単位）、株式評価額 4242 → 42295770\n"},
        {{"remove-loan", "1"},
         "借金 1 を免除（返済日 1996-04-01、利率 5、5,000 円）、後ろの借金を繰り上げ。借金の合計 "
         "1 → 12444（10 円単位）\n"},
    };
    for (const TChange& c : changes) {
        SCOPED_TRACE(c.Arguments[0]);
        WriteFile(file, save);
        TArgs arguments = c.Arguments;
        arguments.push_back(f);
        const TProgramRun run = inJapanese(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, f + ": " + c.Said);
        EXPECT_EQ(run.Err, "");
    }

    WriteFile(file, save);
    const TProgramRun dry = inJapanese({"set-cash", "--dry-run", "777", f});
    EXPECT_EQ(dry.Out, f + ": ドライラン、何も書き込んでいません: 資金 1000 → 777（10 円単位）\n"
                           "  4 bytes at 5044 (0x13B4): e8030000 -> 09030000\n");
    EXPECT_TRUE(ReadFile(file) == save);

    const TProgramRun shown = inJapanese({"show", f});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
    for (const char* line : {"  日付        1995-04-01\n", "  名前        風見\n",
                             "  資金        1000 × 10 円 = 10,000 円\n",
                             "  株式        No.   株価    保有（10株単位）  銘柄名\n",
                             "                3    102                   2  小林組\n",
                             "  株式評価額（セーブデータ上の値）: 4242（保有株数 × 株価）\n",
                             "  借金        番号  返済日      利率  返済額（円）\n",
                             "              2     1997-05-02     7         123,450\n",
                             "  借金の合計（セーブデータ上の値）: 1 × 10 円 = 10 円\n"})
        EXPECT_NE(shown.Out.find(line), std::string::npos) << line << "\nin\n" << shown.Out;

    const TBytes tooShort(save.begin(), save.begin() + 6271);
    const fs::path shortFile = Save("AV2.DAT", tooShort);
    const fs::path missing = Folder / "AV3.DAT";
    const std::vector<std::pair<TArgs, std::string>> refused{
        {{"set-cash", "5", S(shortFile)},
         "kz3save: " + S(shortFile) +
             ": 6271 バイトしかなく、セーブデータとしては短すぎます（6272 バイト以上必要です）\n"},
        {{"show", S(missing)}, "kz3save: " + S(missing) + ": ファイルがありません\n"},
        {{"remove-loan", "4", f}, "kz3save: " + f + ": 借金の番号 4 には借金がありません\n"},
        {{"set-cash", "12x", f},
         "kz3save: '12x' は数値ではありません: 0〜9 の数字だけで書いてください（kz3save --help "
         "を参照）\n"},
        {{"set-shares", "四菱", "5", f},
         "kz3save: 銘柄 '四菱' はありません: 番号（1〜36）、kz3save show が表示する銘柄名、または "
         "all を指定します（kz3save --help を参照）\n"},
        {{"show", "--force", f},
         "kz3save: --force は show と一緒には使えません（kz3save --help を参照）\n"},
        {{}, "kz3save: コマンドが指定されていません（kz3save --help を参照）\n"},
    };
    for (const auto& [arguments, said] : refused) {
        SCOPED_TRACE(said);
        const TProgramRun run = inJapanese(arguments);
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, said);
    }

    const TProgramRun help = inJapanese({"--help"});
    EXPECT_EQ(help.Out.rfind("使い方: kz3save show [--json] FILE...\n"
                             "        kz3save set-cash [--dry-run] [--force] AMOUNT FILE...\n",
                             0),
              0u)
        << help.Out;

    // The data, byte for byte as in English.
    for (const TArgs& data : {TArgs{"show", "--json", f}, TArgs{"--version"}}) {
        SCOPED_TRACE(data[0]);
        const TProgramRun japanese = inJapanese(data), english = Run(data);
        EXPECT_EQ(japanese.Out, english.Out);
        EXPECT_FALSE(english.Out.empty());
    }
    const TProgramRun loanDry = inJapanese({"remove-loan", "--dry-run", "2", f});
    const TProgramRun loanDryEnglish = Run({"remove-loan", "--dry-run", "2", f});
    const auto bytesLines = [](const std::string& out) { return out.substr(out.find('\n') + 1); };
    EXPECT_EQ(bytesLines(loanDry.Out), bytesLines(loanDryEnglish.Out));
    EXPECT_EQ(std::count(loanDry.Out.begin(), loanDry.Out.end(), '\n'), 4) << loanDry.Out;
    EXPECT_TRUE(ReadFile(file) == save);
}

// The language as the editor chooses it: --language, else KZ3_LANGUAGE, else the system's (the
// suite's is English). Seen by the first line of the help, and of a mistake before the option.
TEST_F(TKz3Save, TheOptionThenTheVariableThenTheSystemChooseTheLanguage) {
    const std::string japanese = "使い方: kz3save", english = "Usage: kz3save";
    struct TCase {
        TArgs Arguments;
        std::vector<std::pair<std::string, std::string>> Environment;
        std::string Begins;
    };
    const TCase cases[] = {
        {{"--help"}, {}, english},
        {{"--help", "--language", "ja"}, {}, japanese},
        {{"--language=ja", "--help"}, {}, japanese},
        {{"--language", "JA", "--help"}, {}, japanese},
        {{"--help"}, {{"KZ3_LANGUAGE", "ja"}}, japanese},
        {{"--help", "--language=en"}, {{"KZ3_LANGUAGE", "ja"}}, english},
        {{"--language", "ja", "--language", "en", "--help"}, {}, english},
        // A name that is none is no choice.
        {{"--help"}, {{"KZ3_LANGUAGE", "fr"}}, english},
        // After "--" it is a file.
        {{"--help", "--", "--language=ja"}, {}, english},
    };
    for (const TCase& c : cases) {
        std::string shown;
        for (const std::string& a : c.Arguments)
            shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const TProgramRun run = Run(c.Arguments, Program(), c.Environment);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out.rfind(c.Begins, 0), 0u) << run.Out;
    }

    // A mistake before the option is said in the option's language; a value that names no
    // language is a mistake of its own, said in the system's.
    const TProgramRun before = Run({"frobnicate", "--language", "ja"});
    EXPECT_EQ(before.ExitCode, 2);
    EXPECT_EQ(before.Err, "kz3save: 不明なコマンドです: 'frobnicate'（kz3save --help を参照）\n");
    for (const TArgs& wrong : {TArgs{"--language", "fr", "show", "AV1.DAT"},
                               TArgs{"show", "AV1.DAT", "--language=japanese"},
                               TArgs{"show", "AV1.DAT", "--language"}}) {
        SCOPED_TRACE(wrong.back());
        const TProgramRun run = Run(wrong);
        EXPECT_EQ(run.ExitCode, 2);
        const std::string value = wrong[0] == "--language"       ? "fr"
                                  : wrong.back() == "--language" ? ""
                                                                 : "japanese";
        EXPECT_EQ(run.Err,
                  "kz3save: --language takes ja or en, not '" + value + "' (see kz3save --help)\n");
    }
}

// What the program said is part of what it did: a report that cannot be written fails the run,
// and no file after it is touched, since what was done to it could not be said. A change is on
// the disk before its line is written, so the first file holds it.
TEST_F(TKz3Save, AReportThatCannotBeWrittenFailsTheRunAndNoLaterFileIsTouched) {
    const fs::path first = Save("AV1.DAT"), second = Save("AV2.DAT");
    const std::string failed = "kz3save: could not write to standard output, so some of the "
                               "output is lost; no file after that was read or written\n";
    for (const TArgs& arguments :
         {TArgs{"show", "--json", S(first)}, TArgs{"show", S(first), S(second)}, TArgs{"--help"},
          TArgs{"--version"}, TArgs{"set-cash", "--dry-run", "5", S(first)}}) {
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        const TProgramRun run = Run(arguments, Program(), {}, TOutput::Full);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, failed);
    }
    const TProgramRun change =
        Run({"set-cash", "5", S(first), S(second)}, Program(), {}, TOutput::Full);
    EXPECT_EQ(change.ExitCode, 1);
    EXPECT_EQ(change.Err, failed);
    EXPECT_TRUE(ReadFile(first) == WithCash(StandardSave(), 5));
    EXPECT_TRUE(ReadFile(second) == StandardSave());
    // A refusal still says why, and the run still stops after the lost line.
    WriteFile(first, StandardSave());
    const TProgramRun refused = Run({"set-cash", "5", S(Folder / "NONE.DAT"), S(first), S(second)},
                                    Program(), {}, TOutput::Full);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_EQ(refused.Err, "kz3save: " + S(Folder / "NONE.DAT") + ": no such file\n" + failed);
    EXPECT_TRUE(ReadFile(first) == WithCash(StandardSave(), 5));
    EXPECT_TRUE(ReadFile(second) == StandardSave());
}

// A reader that went away (`kz3save show … | head -1`) is no error to report: the run ends
// without a word, not 0, and no later file is touched.
TEST_F(TKz3Save, AClosedPipeEndsTheRunQuietlyAndNoLaterFileIsTouched) {
    struct TCase {
        TOutput Output;
        int ExitCode;
    };
#ifdef _WIN32
    const TCase cases[] = {{TOutput::ClosedPipe, 1}};
#else
    // Ended by SIGPIPE as a shell leaves it, as cat or grep are; told by EPIPE where a parent
    // ignores the signal.
    const TCase cases[] = {{TOutput::ClosedPipe, 128 + SIGPIPE},
                           {TOutput::ClosedPipeSigpipeIgnored, 1}};
#endif
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ExitCode);
        const fs::path first = Save("AV1.DAT"), second = Save("AV2.DAT");
        const TProgramRun shown = Run({"show", S(first), S(second)}, Program(), {}, c.Output);
        EXPECT_EQ(shown.ExitCode, c.ExitCode);
        EXPECT_EQ(shown.Err, "");
        const TProgramRun change =
            Run({"set-cash", "5", S(first), S(second)}, Program(), {}, c.Output);
        EXPECT_EQ(change.ExitCode, c.ExitCode);
        EXPECT_EQ(change.Err, "");
        EXPECT_TRUE(ReadFile(first) == WithCash(StandardSave(), 5));
        EXPECT_TRUE(ReadFile(second) == StandardSave());
    }
}

// A name is shown to a terminal with each byte of a control character, and each byte that is no
// UTF-8, as \xNN: a save named with ESC or CR sends no escape sequence, a file name no line of its
// own. Japanese stays as it is. The JSON keeps its escapes, and gives the exact bytes of a name
// that is no UTF-8 as file_hex, which names that file again and no other.
TEST_F(TKz3Save, ControlCharactersInNamesAreShownEscapedAndTheJsonNamesTheFileExactly) {
    // 風 ESC [2J CR 見 DEL, in CP932.
    const TBytes save = TSaveBuilder().Name("\x95\x97\x1b[2J\r\x8c\xa9\x7f").NoLoans().Bytes;
    struct TName {
        std::string Bytes, Shown;
        bool Utf8;
    };
    std::vector<TName> names{{"AV\xc2\x9b\x7f.DAT", "AV\\xc2\\x9b\\x7f.DAT", true}};
#ifndef _WIN32
    // A Windows name cannot hold C0, and its UTF-16 always reads as UTF-8 (kz3save refuses a word
    // that does not); a Linux name may hold any byte but '/' and zero.
    names.push_back({"AV\x1b\xff.DAT", "AV\\x1b\\xff.DAT", false});
    // What the lossy "file" of the name before spells: U+FFFD for the byte 0xFF.
    const fs::path decoy = Save("AV\x1b\xef\xbf\xbd.DAT", save);
#endif
    const auto bytesOf = [](const std::string& text) {
        return fs::path(std::u8string(text.begin(), text.end()));
    };
    const auto noRawControl = [](const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c < 0x20 && c != '\n') || c == 0x7F)
                return false;
            if (c == 0xC2 && i + 1 < text.size() &&
                static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                static_cast<unsigned char>(text[i + 1]) <= 0x9F)
                return false;
        }
        return true;
    };
    for (const TName& name : names) {
        SCOPED_TRACE(name.Shown);
        const fs::path file = Save(bytesOf(name.Bytes), save);
        const std::string f = S(file);
        const std::string shown = f.substr(0, f.size() - name.Bytes.size()) + name.Shown;

        const TProgramRun text = Run({"show", f});
        EXPECT_EQ(text.ExitCode, 0) << text.Err;
        EXPECT_EQ(text.Out.rfind(shown + "\n  date        1995-04-01\n"
                                         "  name        風\\x1b[2J\\x0d見\\x7f\n",
                                 0),
                  0u)
            << text.Out;
        EXPECT_TRUE(noRawControl(text.Out)) << text.Out;

        const TProgramRun change = Run({"set-cash", "5", f});
        EXPECT_EQ(change.Out, shown + ": cash 1000 -> 5 (units of 10 yen)\n");
        const TProgramRun dry = Run({"set-cash", "--dry-run", "6", f});
        EXPECT_EQ(dry.Out.rfind(shown + ": dry run, nothing written: cash 5 -> 6", 0), 0u)
            << dry.Out;
        const TProgramRun refused = Run({"remove-loan", "1", f});
        EXPECT_EQ(refused.ExitCode, 1);
        EXPECT_EQ(refused.Err, "kz3save: " + shown + ": loan slot 1 holds no loan\n");

        const TProgramRun json = Run({"show", "--json", f});
        EXPECT_EQ(json.ExitCode, 0) << json.Err;
        // Every C0 byte escaped: the only one left is the line's end.
        EXPECT_EQ(std::count_if(json.Out.begin(), json.Out.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  1)
            << json.Out;
        const nlohmann::json object = nlohmann::json::parse(json.Out);
        EXPECT_EQ(object["name"], "風\x1b[2J\r見\x7f");
        EXPECT_EQ(object["name_cp932_hex"], "95971b5b324a0d8ca97f");
        if (name.Utf8) {
            EXPECT_EQ(object["file"], f);
            EXPECT_FALSE(object.contains("file_hex")) << json.Out;
            continue;
        }
        ASSERT_TRUE(object.contains("file_hex")) << json.Out;
        // The name's bytes in hexadecimal, and back.
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex, back;
        for (const char c : f) {
            hex += digits[static_cast<unsigned char>(c) >> 4];
            hex += digits[static_cast<unsigned char>(c) & 15];
        }
        EXPECT_EQ(object["file_hex"], hex);
        const std::string given = object["file_hex"].get<std::string>();
        for (std::size_t i = 0; i + 1 < given.size(); i += 2)
            back += static_cast<char>(std::stoi(given.substr(i, 2), nullptr, 16));
        const TProgramRun again = Run({"set-cash", "777", back});
        EXPECT_EQ(again.ExitCode, 0) << again.Err;
        EXPECT_TRUE(ReadFile(file) == WithCash(save, 777));
#ifndef _WIN32
        EXPECT_EQ(object["file"], S(decoy));
        EXPECT_TRUE(ReadFile(decoy) == save);
#endif
    }

    // A word of the command line that is shown back, too.
    const TProgramRun mistake = Run({"set-cash", "5\x1b[2J", "AV1.DAT"});
    EXPECT_EQ(mistake.ExitCode, 2);
    EXPECT_EQ(mistake.Err, "kz3save: '5\\x1b[2J' is not a number: write the digits 0 to 9 only "
                           "(see kz3save --help)\n");
}

#ifndef _WIN32
// UTF-8 read strictly, as JSON reads it: what is no UTF-8 gets \xNN for each of its bytes and a
// file_hex, what is stays as it is.
TEST_F(TKz3Save, ANameIsReadAsUtf8Strictly) {
    const std::vector<std::pair<std::string, std::string>> names{
        {"\xc0\xaf.DAT", "\\xc0\\xaf.DAT"},                   // '/' in two bytes: overlong
        {"\xe0\x80\xaf.DAT", "\\xe0\\x80\\xaf.DAT"},          // and in three
        {"\xed\xa0\x80.DAT", "\\xed\\xa0\\x80.DAT"},          // a surrogate
        {"\xf4\x90\x80\x80.DAT", "\\xf4\\x90\\x80\\x80.DAT"}, // past U+10FFFF
        {"\xe3\x81.DAT", "\\xe3\\x81.DAT"},                   // cut short
        {"\x81\xe3\x81\x82.DAT", "\\x81あ.DAT"},              // a stray continuation byte
        {"\xf4\x8f\xbf\xbf\xe3\x81\x82.DAT", "\xf4\x8f\xbf\xbfあ.DAT"}, // U+10FFFF and あ: UTF-8
    };
    for (const auto& [bytes, shown] : names) {
        SCOPED_TRACE(shown);
        const fs::path file = Save(bytes, TSaveBuilder().NoLoans().Bytes);
        const std::string f = S(file), folder = f.substr(0, f.size() - bytes.size());
        const TProgramRun refused = Run({"remove-loan", "1", f});
        EXPECT_EQ(refused.Err, "kz3save: " + folder + shown + ": loan slot 1 holds no loan\n");
        const nlohmann::json object = nlohmann::json::parse(Run({"show", "--json", f}).Out);
        EXPECT_EQ(object.contains("file_hex"), shown.find('\\') != std::string::npos);
    }
}
#endif

#ifdef KZ3SAVE_LINK_LOOP
// A link that names itself is refused as what it is, not as a file held by another program.
TEST_F(TKz3Save, ALinkLoopIsRefusedAsOne) {
    const std::string loop = KZ3SAVE_LINK_LOOP;
    for (const TArgs& arguments : {TArgs{"show", loop}, TArgs{"set-cash", "5", loop}}) {
        SCOPED_TRACE(arguments[0]);
        const TProgramRun run = Run(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kz3save: " + loop +
                               ": too many levels of symbolic links (they may form a loop)\n");
    }
}
#endif

TEST_F(TKz3Save, HelpAndVersionGoToStandardOutput) {
    const TProgramRun help = Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Out.rfind("Usage: kz3save show [--json] FILE...\n", 0), 0u) << help.Out;
    for (const char* named : {"set-cash", "set-shares", "remove-loan", "--dry-run", "--force"})
        EXPECT_NE(help.Out.find(named), std::string::npos) << named;
    EXPECT_EQ(help.Err, "");

    const TBytes licence = ReadFile(KZ3_LICENSE_FILE);
    const TProgramRun version = Run({"set-cash", "5", "--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out,
              "kz3save " KZ3_VERSION "\n\n" + std::string(licence.begin(), licence.end()));
    EXPECT_EQ(version.Err, "");
}

// Two writers at once: kz3save beside another kz3save or the editor. The other writer is the
// test, holding the writers' lock on an open of its own as they do while they write.

struct TWriteCase {
    TArgs Command; // before the file
    TBytes Expected;
};
std::vector<TWriteCase> WriteCases() {
    const TBytes save = StandardSave();
    return {{{"set-cash", "777"}, WithCash(save, 777)},
            {{"set-shares", "all", "9999"}, WithHoldings(save, 0, 35, 9999)},
            {{"remove-loan", "1"}, WithoutLoan(save, 0)}};
}

TArgs Line(const std::string& first, const TArgs& command, const std::string& file) {
    TArgs arguments{first};
    arguments.insert(arguments.end(), command.begin(), command.end());
    arguments.push_back(file);
    return arguments;
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const char Busy[] = ": could not be locked, as another program (kz3save or the editor) is "
                    "writing it: nothing written\n";

TEST_F(TKz3Save, WhileAnotherWriterHoldsTheLockACommandWaitsThenIsRefusedWithNothingWritten) {
    for (const TWriteCase& c : WriteCases()) {
        SCOPED_TRACE(c.Command[0]);
        const fs::path file = Save("AV1.DAT");
        TWritersLockHolder other(file);
        ASSERT_TRUE(other.Holds());
        const TArgs arguments = Line("wait=300", c.Command, S(file));
        const auto start = steady_clock::now();
        const TProgramRun run = Run(arguments, FaultyProgram());
        const auto waited = steady_clock::now() - start;
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kz3save: " + S(file) + Busy);
        EXPECT_GE(waited, milliseconds(300));
        EXPECT_TRUE(ReadFile(file) == StandardSave());

        // A look and a dry run write nothing, so they take no lock and go on meanwhile.
        const TProgramRun shown = Run({"show", "--json", S(file)});
        EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
        const TProgramRun dry = Run(Line("--dry-run", c.Command, S(file)));
        EXPECT_EQ(dry.ExitCode, 0) << dry.Err;

        // Once the other writer is done, the same command goes through.
        other.Release();
        const TProgramRun after = Run(arguments, FaultyProgram());
        EXPECT_EQ(after.ExitCode, 0) << after.Err;
        EXPECT_TRUE(ReadFile(file) == c.Expected);
    }
}

// A fault before the write is said as what it was, with nothing written: a lock the system
// refuses is no other writer, and an error of the read the write rests on is a read's.
TEST_F(TKz3Save, AFaultBeforeTheWriteIsSaidAsSuchWithNothingWritten) {
    const std::pair<std::string, std::string> faults[] = {
        {"nolock", "could not be locked, as the system refused the lock (the file system it is "
                   "on may not support locks): nothing written"},
        {"checkread", "reading it before the write failed: nothing written"},
    };
    for (const auto& [fault, message] : faults)
        for (const TWriteCase& c : WriteCases()) {
            SCOPED_TRACE(fault + " " + c.Command[0]);
            const fs::path file = Save("AV1.DAT");
            const TProgramRun run = Run(Line(fault, c.Command, S(file)), FaultyProgram());
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err, "kz3save: " + S(file) + ": " + message + "\n");
            EXPECT_TRUE(ReadFile(file) == StandardSave());
        }
}

TEST_F(TKz3Save, TheProgramWaitsAboutTwoSecondsForAnotherWritersLock) {
    const fs::path file = Save("AV1.DAT");
    TWritersLockHolder other(file);
    ASSERT_TRUE(other.Holds());
    const auto start = steady_clock::now();
    const TProgramRun run = Run({"set-cash", "777", "--force", S(file)});
    const auto waited = steady_clock::now() - start;
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "kz3save: " + S(file) + Busy);
    EXPECT_GE(waited, milliseconds(1900));
    EXPECT_LT(waited, milliseconds(60000));
    EXPECT_TRUE(ReadFile(file) == StandardSave());
}

TEST_F(TKz3Save, AWriterThatWaitsGoesOnOnceTheOtherIsDone) {
    const fs::path file = Save("AV1.DAT");
    auto other = std::make_unique<TWritersLockHolder>(file);
    ASSERT_TRUE(other->Holds());
    // However soon the other lets go, the waiting command gets the lock before its deadline,
    // and not before the other lets go.
    steady_clock::time_point ended;
    auto waiting = std::async(std::launch::async, [&] {
        TProgramRun run = Run({"wait=60000", "set-cash", "777", S(file)}, FaultyProgram());
        ended = steady_clock::now();
        return run;
    });
    std::this_thread::sleep_for(milliseconds(300));
    const auto released = steady_clock::now();
    other.reset();
    const TProgramRun run = waiting.get();
    EXPECT_GT(ended, released);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, S(file) + ": cash 1000 -> 777 (units of 10 yen)\n");
    EXPECT_TRUE(ReadFile(file) == WithCash(StandardSave(), 777));
}

// The game saves by writing a new file and renaming it over the old one. One that does so
// between kz3save's read and its write makes the name another file's: kz3save writes neither the
// new save (it was not read) nor the old one (nobody will load it again). One that does so while
// the change goes in leaves the change in the old file only: that is no change of the save the
// name reaches, and kz3save says so.
TEST_F(TKz3Save, ASaveRenamedOverTheNameBeforeTheWriteIsNotWrittenNorIsTheOldOne) {
    const TBytes renamed = TSaveBuilder(8192, 99).Funds(5).Name("OTHER").Bytes;
    for (const std::string fault : {"renamed", "renamedflush"})
        for (const TWriteCase& c : WriteCases()) {
            SCOPED_TRACE(fault + " " + c.Command[0]);
            const fs::path file = Save("AV1.DAT");
            const fs::path staged = Save("AV1.DAT.new", renamed), old = Folder / "AV1.DAT.old";
            fs::remove(old);
            const TProgramRun run = Run(Line(fault, c.Command, S(file)), FaultyProgram());
#ifdef _WIN32
            // Windows renames no file that is open without delete sharing, as the save is: the
            // game's rename fails meanwhile, and the change goes to the file the name names.
            EXPECT_EQ(run.ExitCode, 0) << run.Err;
            EXPECT_TRUE(ReadFile(file) == c.Expected);
            EXPECT_TRUE(ReadFile(staged) == renamed);
            EXPECT_FALSE(fs::exists(old));
#else
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err, "kz3save: " + S(file) +
                                   ": changed after kz3save read it, or became too short: "
                                   "nothing written\n");
            EXPECT_FALSE(fs::exists(staged));
            EXPECT_TRUE(ReadFile(file) == renamed);
            EXPECT_TRUE(ReadFile(old) == (fault == "renamed" ? StandardSave() : c.Expected));
#endif
        }
}

TEST_F(TKz3Save, NamesThatReachOneFileAreDoneOnceAndTheReportSaysSo) {
    const TBytes save = StandardSave();
    const fs::path file = Folder / "AV1.DAT";
    const fs::path apart = Save("AV3.DAT");
    struct TAlias {
        const char* Name;
        std::string Spelled;
    };
    std::vector<TAlias> aliases{{"the same name", S(file)},
                                {"another spelling", S(Folder.Path() / "." / "AV1.DAT")}};
    fs::create_hard_link(Save("AV1.DAT"), Folder / "AV2.DAT");
    aliases.push_back({"a hard link", S(Folder / "AV2.DAT")});
#ifndef _WIN32
    fs::create_symlink("AV1.DAT", Folder / "AV5.DAT");
    aliases.push_back({"a symbolic link", S(Folder / "AV5.DAT")});
#endif
    for (const TAlias& alias : aliases) {
        SCOPED_TRACE(alias.Name);
        WriteFile(file, save);
        WriteFile(apart, save);
        const TProgramRun run = Run({"remove-loan", "1", S(file), alias.Spelled, S(apart)});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        const std::string removed = ": loan 1 removed (due 1996-04-01, rate 5, 5,000 yen), the "
                                    "loans behind it moved up; debt total 1 -> 12444 (units of "
                                    "10 yen)\n";
        EXPECT_EQ(run.Out, S(file) + removed + alias.Spelled + ": the same file as " + S(file) +
                               ": not done again\n" + S(apart) + removed);
        EXPECT_TRUE(ReadFile(file) == WithoutLoan(save, 0));
        EXPECT_TRUE(ReadFile(apart) == WithoutLoan(save, 0));

        // A dry run says what the run would do.
        const TProgramRun dry = Run({"remove-loan", "--dry-run", "1", alias.Spelled, S(file)});
        EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
        EXPECT_NE(dry.Out.find("\n" + S(file) + ": the same file as " + alias.Spelled +
                               ": not done again\n"),
                  std::string::npos)
            << dry.Out;
        EXPECT_TRUE(ReadFile(file) == WithoutLoan(save, 0));
    }
    // A look at each name shows each: nothing is changed twice by it.
    const TProgramRun shown = Run({"show", "--json", S(file), S(file)});
    EXPECT_EQ(shown.ExitCode, 0);
    EXPECT_EQ(std::count(shown.Out.begin(), shown.Out.end(), '\n'), 2);
}

} // namespace

namespace {

TEST_F(TKz3Save, EachWriteFirstCopiesTheWholeFileAsItWasIntoThePlayersFolder) {
    const TBytes save = StandardSave();
    const fs::path one = Save("AV1.DAT"), two = Save("AV2.DAT", WithCash(save, 5));
    const TProgramRun run = Run({"set-cash", "777", S(one), S(two)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    for (const auto& [file, before] : {std::pair{one, save}, std::pair{two, WithCash(save, 5)}}) {
        const std::vector<fs::path> copies = CopiesOfSave(file);
        ASSERT_EQ(copies.size(), 1u) << S(file);
        EXPECT_TRUE(ReadFile(copies[0]) == before);
        EXPECT_TRUE(ReadFile(file) == WithCash(save, 777));
        // Named by its time, never as a save the open dialog would offer.
        const std::string name = S(copies[0].filename());
        EXPECT_FALSE(name.size() == 7 && name.rfind("AV", 0) == 0) << name;
        EXPECT_NE(S(copies[0].parent_path().filename()).find("AV"), std::string::npos);
    }

    // The file as it was once more: a copy equal to the newest is not made again.
    WriteFile(one, save);
    ASSERT_EQ(Run({"set-cash", "778", S(one)}).ExitCode, 0);
    EXPECT_EQ(CopiesOfSave(one).size(), 1u);

    // No copy with --no-backup or KZ3_BACKUP=off; the write is made all the same.
    const fs::path three = Save("AV3.DAT");
    EXPECT_EQ(Run({"set-cash", "--no-backup", "1", S(three)}).ExitCode, 0);
    EXPECT_EQ(Run({"set-cash", "2", S(three)}, Program(), {{"KZ3_BACKUP", "OFF"}}).ExitCode, 0);
    EXPECT_TRUE(CopiesOfSave(three).empty());
    EXPECT_TRUE(ReadFile(three) == WithCash(save, 2));
    // A dry run and show write nothing, and so copy nothing.
    const fs::path four = Save("AV4.DAT");
    EXPECT_EQ(Run({"set-cash", "--dry-run", "1", S(four)}).ExitCode, 0);
    EXPECT_EQ(Run({"show", S(four)}).ExitCode, 0);
    EXPECT_TRUE(CopiesOfSave(four).empty());
}

TEST_F(TKz3Save, TheNewestTwentyCopiesOfASaveAreKept) {
    const fs::path file = Save("AV1.DAT");
    for (int cash = 1; cash <= 24; ++cash)
        ASSERT_EQ(Run({"set-cash", std::to_string(cash), S(file)}).ExitCode, 0) << cash;
    const std::vector<fs::path> copies = CopiesOfSave(file);
    ASSERT_EQ(copies.size(), 20u);
    // The copy before the run that set `cash` holds cash - 1; the first four are gone.
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(GetI32(ReadFile(copies[i]), FundsAt), static_cast<std::int32_t>(i + 4)) << i;
    // backups lists them newest first, each with what it holds.
    const TProgramRun list = Run({"backups", S(file)});
    EXPECT_EQ(list.ExitCode, 0);
    EXPECT_EQ(list.Out.rfind(S(file) + ": 20 backup(s) in ", 0), 0u) << list.Out;
    const std::size_t newest = list.Out.find("name 風見  cash 23 (units of 10 yen)  loans 3, "
                                             "129,440 yen\n");
    const std::size_t oldest = list.Out.find("cash 4 (units of 10 yen)");
    EXPECT_NE(newest, std::string::npos) << list.Out;
    EXPECT_LT(newest, oldest);
    EXPECT_NE(list.Out.find("date 1995-04-01"), std::string::npos) << list.Out;
}

TEST_F(TKz3Save, WhenNoCopyCanBeMadeNothingIsWrittenAndTheMessageSaysHowToGoOn) {
    const fs::path file = Save("AV1.DAT");
    const std::string howOn =
        "before writing, so nothing was written (to go on without backups, give --no-backup or "
        "set KZ3_BACKUP=off)\n";
    // The copy's read of the save fails (the file calls).
    const TProgramRun read = Run({"read3", "set-cash", "777", S(file)}, FaultyProgram());
    EXPECT_EQ(read.ExitCode, 1);
    EXPECT_EQ(read.Out, "");
    EXPECT_EQ(read.Err.rfind("kz3save: " + S(file) + ": no backup could be made in ", 0), 0u)
        << read.Err;
    EXPECT_NE(read.Err.find(howOn), std::string::npos) << read.Err;
    EXPECT_TRUE(ReadFile(file) == StandardSave());

    // A file where the data folder should be: no folder can be made there.
    WriteFile(Folder / "blocked", {1});
#ifdef _WIN32
    const std::pair<std::string, std::string> blocked{"LOCALAPPDATA", S(Folder / "blocked")};
#else
    const std::pair<std::string, std::string> blocked{"XDG_DATA_HOME", S(Folder / "blocked")};
#endif
    for (const TArgs& command :
         {TArgs{"set-cash", "777"}, TArgs{"set-shares", "all", "1"}, TArgs{"remove-loan", "1"}}) {
        SCOPED_TRACE(command[0]);
        TArgs arguments = command;
        arguments.push_back(S(file));
        const TProgramRun run = Run(arguments, Program(), {blocked});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(howOn), std::string::npos) << run.Err;
        EXPECT_TRUE(ReadFile(file) == StandardSave());
        arguments.insert(arguments.begin(), "--no-backup");
        EXPECT_EQ(Run(arguments, Program(), {blocked}).ExitCode, 0);
        WriteFile(file, StandardSave());
    }
}

TEST_F(TKz3Save, RestorePutsACopyBackWithTheGuaranteesOfACommandAndCopiesWhatItReplaces) {
    const TBytes save = StandardSave();
    const fs::path file = Save("AV1.DAT");
    ASSERT_EQ(Run({"remove-loan", "2", S(file)}).ExitCode, 0);
    ASSERT_EQ(Run({"set-cash", "5", S(file)}).ExitCode, 0);
    const TBytes changed = WithCash(WithoutLoan(save, 1), 5);
    ASSERT_TRUE(ReadFile(file) == changed);
    ASSERT_EQ(CopiesOfSave(file).size(), 2u);
    const fs::path first = CopiesOfSave(file).front();
    ASSERT_TRUE(ReadFile(first) == save);

    // A dry run says what would change and writes nothing.
    const TProgramRun dry = Run({"restore", "--dry-run", S(first), S(file)});
    EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
    EXPECT_NE(dry.Out.find("dry run, nothing written: restored " + S(first)), std::string::npos)
        << dry.Out;
    EXPECT_TRUE(ReadFile(file) == changed);
    EXPECT_EQ(CopiesOfSave(file).size(), 2u);

    // The write fails, or the game saves between the read and the write: nothing changes.
    for (const char* fault : {"write", "flush", "changed", "read5"}) {
        SCOPED_TRACE(fault);
        const TProgramRun run = Run({fault, "restore", S(first), S(file)}, FaultyProgram());
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(ReadFile(file) == changed);
    }

    const TProgramRun run = Run({"restore", S(first), S(file)});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind(S(file) + ": restored " + S(first), 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("cash 5 -> 1000"), std::string::npos) << run.Out;
    EXPECT_TRUE(ReadFile(file) == save);
    // What it replaced is the newest copy now.
    const std::vector<fs::path> copies = CopiesOfSave(file);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_TRUE(ReadFile(copies.back()) == changed);
    // Again: the file holds the copy already, and nothing is written.
    const TProgramRun again = Run({"restore", S(first), S(file)});
    EXPECT_EQ(again.ExitCode, 0);
    EXPECT_NE(again.Out.find("nothing written"), std::string::npos);
}

TEST_F(TKz3Save, RestoreRefusesWhatIsNoCopyOfTheSave) {
    const TBytes save = StandardSave();
    const fs::path file = Save("AV1.DAT", WithCash(save, 3));
    const fs::path shorter = Save("SHORT.BAK", TBytes(save.begin(), save.begin() + 6000));
    const fs::path longer = Save("LONG.BAK", TSaveBuilder(9000).Bytes);
    fs::create_directory(Folder / "USR");
    const std::vector<std::pair<fs::path, std::string>> cases{
        {Folder / "MISSING.BAK", "cannot read the copy"},
        {Folder / "USR", "cannot read the copy"},
        {shorter, "has only 6000 bytes and is no save"},
        {longer, "has 9000 bytes, this file 8192"}};
    for (const auto& [copy, why] : cases) {
        SCOPED_TRACE(S(copy));
        const TProgramRun run = Run({"restore", S(copy), S(file)});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("kz3save: " + S(file) + ": ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(why), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("nothing written"), std::string::npos) << run.Err;
        EXPECT_TRUE(ReadFile(file) == WithCash(save, 3));
    }
    EXPECT_TRUE(CopiesOfSave(file).empty());
    // One copy and one file, no more and no fewer.
    for (const TArgs& words :
         {TArgs{"restore", S(file)}, TArgs{"restore", S(longer), S(file), S(file)}})
        EXPECT_EQ(Run(words).ExitCode, 2);
}

// The copy is made under the writers' lock, after the check: a writer refused for another's lock
// leaves no copy behind. A restore waits for the lock and checks the name as every command does.
TEST_F(TKz3Save, RestoreAndTheCopyBeforeAWriteGoUnderTheWritersLock) {
    const TBytes save = StandardSave();
    const fs::path copy = Save("COPY.BAK", WithCash(save, 5));
    for (const TArgs& command : {TArgs{"set-cash", "777"}, TArgs{"restore", S(copy)}}) {
        SCOPED_TRACE(command[0]);
        const fs::path file = Save("AV1.DAT");
        TWritersLockHolder other(file);
        ASSERT_TRUE(other.Holds());
        const TProgramRun run = Run(Line("wait=300", command, S(file)), FaultyProgram());
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kz3save: " + S(file) + Busy);
        EXPECT_TRUE(ReadFile(file) == save);
        EXPECT_TRUE(CopiesOfSave(file).empty());
        other.Release();
        const TProgramRun after = Run(Line("wait=300", command, S(file)), FaultyProgram());
        EXPECT_EQ(after.ExitCode, 0) << after.Err;
        ASSERT_EQ(CopiesOfSave(file).size(), 1u);
        EXPECT_TRUE(ReadFile(CopiesOfSave(file).front()) == save);
        fs::remove_all(Copies());
    }

    const TBytes renamed = TSaveBuilder(8192, 99).Funds(5).Name("OTHER").Bytes;
    const fs::path file = Save("AV1.DAT");
    const fs::path staged = Save("AV1.DAT.new", renamed), old = Folder / "AV1.DAT.old";
    fs::remove(old);
    const TProgramRun run = Run({"renamed", "restore", S(copy), S(file)}, FaultyProgram());
#ifdef _WIN32
    // As for every command: the game's rename fails while the save is open.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(ReadFile(file) == WithCash(save, 5));
#else
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "kz3save: " + S(file) +
                           ": changed after kz3save read it, or became too short: "
                           "nothing written\n");
    EXPECT_TRUE(ReadFile(file) == renamed);
    EXPECT_TRUE(ReadFile(old) == save);
#endif
}

TEST_F(TKz3Save, ASaveWithAJapaneseNameGetsItsCopiesInAFolderNamedAfterIt) {
    fs::create_directory(Folder.Path() / fs::path(u8"セーブ"));
    const fs::path file = Save(fs::path(u8"セーブ") / fs::path(u8"ＡＶ１.DAT"));
    ASSERT_EQ(Run({"set-cash", "12", S(file)}).ExitCode, 0);
    const std::vector<fs::path> copies = CopiesOfSave(file);
    ASSERT_EQ(copies.size(), 1u);
    // セーブ_ＡＶ１.DAT_ and the digest.
    const std::string named = "\xe3\x82\xbb\xe3\x83\xbc\xe3\x83\x96_\xef\xbc\xa1\xef\xbc\xb6"
                              "\xef\xbc\x91.DAT_";
    EXPECT_EQ(S(copies[0].parent_path().filename()).rfind(named, 0), 0u);
    const TProgramRun list = Run({"backups", S(file)});
    EXPECT_EQ(list.Out.rfind(S(file) + ": 1 backup(s) in ", 0), 0u) << list.Out;
    EXPECT_EQ(Run({"restore", S(copies[0]), S(file)}).ExitCode, 0);
    EXPECT_TRUE(ReadFile(file) == StandardSave());
}

} // namespace

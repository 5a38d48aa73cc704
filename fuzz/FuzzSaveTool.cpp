// kz3save's whole run, in process, over command lines and files chosen by the bytes. Two kinds of
// input: command lines built from meaningful parts (a command, a value in or out of its range, a
// stock by number or by name, files, options, a game that runs, failing writes), whose outcome a
// model predicts exactly; and arbitrary words around a save, for which the file afterwards must be
// the file before or what one of the window's commands, with a value its fields allow, makes of
// it. The model knows the file layout alone: the offsets below, not the program's code.

#include "FuzzSupport.h"

#include "Kz3Save.h"
#include "SaveFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using savedata::TIoResult;
using savedata::TIoStatus;

constexpr std::size_t SaveSize = 6272;
constexpr std::size_t PricesAt = 3752, PriceStride = 26;
constexpr std::size_t HoldingsAt = 4688;
constexpr std::size_t RatesAt = 4778;
constexpr std::size_t FundsAt = 5044;
constexpr std::size_t StockValueAt = 5068;
constexpr std::size_t DebtAt = 6188;
constexpr std::size_t LoansAt = 6232;

// The window's selector, in its order; the last entry is all stocks.
const char* const StockNames[37] = {
    "四菱商事", "住玉金属", "小林組",   "赤紅",     "阪神製鉄", "嘉島建設", "日商岩山", "山鉄",
    "林ビル",   "加藤忠",   "神部製鉄", "大勢建設", "宇田興産", "松上電気", "藤不動産", "古川電気",
    "東柴",     "呉田化学", "ＡＤＫ",   "トヨ自工", "関東ガス", "ＮＴＤ",   "京ネラ",   "大阪電力",
    "弁天堂",   "伝通",     "日本電機", "ＥＳＫ",   "不二通",   "サニー",   "左川急便", "全日航",
    "森長製菓", "味の末",   "蛇の口",   "日木石油", "[全銘柄]"};

std::int32_t StockValueIn(const TBytes& b) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 36; ++i)
        sum += static_cast<std::uint32_t>(I16(b, HoldingsAt + 2 * i) *
                                          I16(b, PricesAt + PriceStride * i));
    return static_cast<std::int32_t>(sum);
}

// The window's three commands on a copy of the file.
TBytes WithFunds(TBytes b, std::int32_t v) {
    Put32(b, FundsAt, static_cast<std::uint32_t>(v));
    return b;
}
TBytes WithHoldings(TBytes b, int stock, int count) {
    for (int i = 0; i < 36; ++i)
        if (stock == 36 || stock == i)
            Put16(b, HoldingsAt + 2 * i, count);
    Put32(b, StockValueAt, static_cast<std::uint32_t>(StockValueIn(b)));
    return b;
}
bool SlotHoldsLoan(const TBytes& b, int slot) {
    return I32(b, LoansAt + 8 * slot) >= 1;
}
TBytes WithoutLoan(TBytes b, int slot) {
    for (int k = slot; k < 4; ++k) {
        std::copy_n(b.begin() + LoansAt + 8 * (k + 1), 8, b.begin() + LoansAt + 8 * k);
        std::copy_n(b.begin() + RatesAt + 2 * (k + 1), 2, b.begin() + RatesAt + 2 * k);
    }
    std::fill_n(b.begin() + LoansAt + 32, 8, 0);
    std::fill_n(b.begin() + RatesAt + 8, 2, 0);
    std::uint32_t debt = 0;
    for (int k = 0; k < 5; ++k)
        debt += static_cast<std::uint32_t>(I32(b, LoansAt + 8 * k));
    Put32(b, DebtAt, debt);
    return b;
}

// True when `after` is `before` or what one window command, with a value the window's fields
// allow, makes of it.
bool WindowCouldHaveWritten(const TBytes& before, const TBytes& after) {
    if (after == before)
        return true;
    if (before.size() < SaveSize || after.size() != before.size())
        return false;
    const std::int32_t funds = I32(after, FundsAt);
    if (funds >= 0 && WithFunds(before, funds) == after)
        return true;
    for (int stock = 0; stock <= 36; ++stock) {
        const int count = I16(after, HoldingsAt + 2 * (stock == 36 ? 0 : stock));
        if (count >= 0 && WithHoldings(before, stock, count) == after)
            return true;
    }
    for (int slot = 0; slot < 5; ++slot)
        if (SlotHoldsLoan(before, slot) && WithoutLoan(before, slot) == after)
            return true;
    return false;
}

class TCapture : public TStreams {
public:
    void Out(std::string_view text) override { Output += text; }
    void Err(std::string_view text) override { Errors += text; }
    std::string Output, Errors;
};

bool WritesFail = false;
TIoResult FailingWrite(int fd, const void* b, std::size_t n, std::int64_t o) {
    if (WritesFail)
        return {TIoStatus::Failed, 0};
    return savedata::SystemFileCalls().WriteAt(fd, b, n, o);
}

TBytes ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

struct TInput {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    std::uint32_t Word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | Byte();
        return w;
    }
    TBytes Rest() { return TBytes(Data + std::min(At, Size), Data + Size); }
};

// A value as the command line gives it, with what a correct reading makes of it: the number,
// or nothing when the line is a mistake.
struct TValue {
    std::string Text;
    bool Valid;
    std::int64_t Number;
};
TValue ValueOf(TInput& in, std::int64_t low, std::int64_t high) {
    const std::uint8_t mode = in.Byte();
    const std::uint32_t word = in.Word();
    const std::int64_t inRange = low + static_cast<std::int64_t>(word % (high - low + 1));
    switch (mode % 9) {
    case 0:
        return {std::to_string(inRange), true, inRange};
    case 1:
        return {std::to_string(high), true, high};
    case 2:
        return {std::to_string(high + 1 + word % 1000), false, 0};
    case 3:
        return {"-" + std::to_string(1 + word % 1000), false, 0};
    case 4:
        return {"00" + std::to_string(inRange), true, inRange};
    case 5:
        return {"+" + std::to_string(inRange), false, 0};
    case 6:
        return {"X" + std::string(1 + word % 5, static_cast<char>('a' + word % 26)), false, 0};
    case 7:
        return {std::to_string(inRange) + " ", false, 0};
    default:
        return {std::to_string(low - 1), false, 0};
    }
}

std::string SavePath, MissingPath, FolderPath;

void Structured(TInput& in) {
    const std::uint8_t command = in.Byte() % 4;
    const std::uint8_t flags = in.Byte();
    const bool dryRun = flags & 1, force = flags & 2, json = flags & 4, gameRuns = flags & 8;
    WritesFail = flags & 16;
    const std::uint8_t files = in.Byte();

    std::vector<std::string> arguments;
    bool lineValid = true;
    TValue value{};
    int stock = 0;
    switch (command) {
    case 0:
        arguments = {"show"};
        lineValid = !dryRun && !force;
        break;
    case 1:
        value = ValueOf(in, 0, 2147483647);
        arguments = {"set-cash", value.Text};
        lineValid = value.Valid && !json;
        break;
    case 2: {
        const std::uint8_t pick = in.Byte() % 78;
        std::string word;
        bool known = true;
        if (pick < 36) {
            word = std::to_string(pick + 1);
            stock = pick;
        } else if (pick == 36) {
            word = "all";
            stock = 36;
        } else if (pick < 74) {
            word = StockNames[pick - 37];
            stock = pick - 37;
        } else {
            word = pick == 74 ? "0" : pick == 75 ? "37" : pick == 76 ? "" : "四菱";
            known = false;
        }
        value = ValueOf(in, 0, 32767);
        arguments = {"set-shares", word, value.Text};
        lineValid = known && value.Valid && !json;
        break;
    }
    default:
        value = ValueOf(in, 1, 5);
        arguments = {"remove-loan", value.Text};
        lineValid = value.Valid && !json;
        break;
    }
    if (json)
        arguments.insert(arguments.begin() + (flags >> 5) % arguments.size(), "--json");
    if (dryRun)
        arguments.push_back("--dry-run");
    if (force)
        arguments.insert(arguments.begin(), "--force");
    std::vector<const std::string*> named;
    for (int i = 0; i < 1 + files % 3; ++i) {
        const int which = (files >> (2 + 2 * i)) % 4;
        named.push_back(which == 2 ? &MissingPath : which == 3 ? &FolderPath : &SavePath);
    }
    for (const std::string* name : named)
        arguments.push_back(*name);

    const TBytes before = in.Rest();
    WriteWholeFile(SavePath, before.data(), before.size());

    // What the model expects.
    TBytes expected = before;
    int status = 0;
    if (!lineValid) {
        status = 2;
    } else {
        bool taken = false;
        for (const std::string* name : named) {
            if (name != &SavePath || expected.size() < SaveSize) {
                status = 1;
                continue;
            }
            if (command == 0)
                continue;
            // The save named again, once it was done, is not done again.
            if (taken)
                continue;
            const int slot = static_cast<int>(value.Number) - 1;
            if (command == 3 && !SlotHoldsLoan(expected, slot)) {
                status = 1;
                continue;
            }
            if (dryRun) {
                taken = true;
                continue;
            }
            if ((gameRuns && !force) || WritesFail) {
                status = 1;
                continue;
            }
            if (command == 1)
                expected = WithFunds(expected, static_cast<std::int32_t>(value.Number));
            else if (command == 2)
                expected = WithHoldings(expected, stock, static_cast<int>(value.Number));
            else
                expected = WithoutLoan(expected, slot);
            taken = true;
        }
    }

    TCapture capture;
    const int got = RunKz3Save(arguments, capture, [gameRuns] { return gameRuns; });
    WritesFail = false;
    FUZZ_CHECK(got == status);
    FUZZ_CHECK(ReadWhole(SavePath) == expected);
    FUZZ_CHECK(std::filesystem::is_directory(FolderPath));
    FUZZ_CHECK(!std::filesystem::exists(MissingPath));
    FUZZ_CHECK((status == 0) == capture.Errors.empty());
    if (status == 2)
        FUZZ_CHECK(capture.Output.empty());
}

void Arbitrary(TInput& in) {
    std::vector<std::string> arguments;
    const std::uint8_t count = in.Byte() % 8;
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (std::uint8_t b = in.Byte(); b != 0 && in.At < in.Size; b = in.Byte())
            word += static_cast<char>(b);
        // Only the test's own save may be written: a word with a separator could name any file,
        // and one without names a file of the folder the run started in when it exists there.
        std::error_code error;
        if (word.find('/') == std::string::npos && !std::filesystem::exists(word, error) && !error)
            arguments.push_back(word);
    }
    arguments.insert(arguments.begin() + in.Byte() % (arguments.size() + 1), SavePath);
    const bool gameRuns = in.Byte() & 1;
    const TBytes before = in.Rest();
    WriteWholeFile(SavePath, before.data(), before.size());

    TCapture capture;
    const int status = RunKz3Save(arguments, capture, [gameRuns] { return gameRuns; });
    const TBytes after = ReadWhole(SavePath);
    FUZZ_CHECK(status == 0 || status == 1 || status == 2);
    FUZZ_CHECK(WindowCouldHaveWritten(before, after));
    if (status == 2 ||
        (gameRuns && std::find(arguments.begin(), arguments.end(), "--force") == arguments.end()))
        FUZZ_CHECK(after == before);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = MakeScratchFolder("fuzz_kz3save");
    // The copies before writes, in a folder of the run's own.
    ::setenv("XDG_DATA_HOME", MakeScratchFolder("kz3fuzz-data").c_str(), 1);
    SavePath = folder + "/AV1.DAT";
    MissingPath = folder + "/MISSING.DAT";
    FolderPath = folder + "/USR";
    std::filesystem::create_directory(FolderPath);
    savedata::FileCalls().WriteAt = FailingWrite;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in{data, size};
    if (in.Byte() & 1)
        Arbitrary(in);
    else
        Structured(in);
    return 0;
}

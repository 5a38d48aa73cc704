// Any text in the numeric field. The first three bytes pick the bounds, the increment and a
// step count from small tables of edge values; the rest is the field's text (UTF-8).
// Reading agrees with a strtol reading of the same text; setting, leaving the field and
// stepping always end inside the bounds.

#include "FuzzSupport.h"

#include "QtSpinEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace {

using qt::TQtCSpinEdit;

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

struct TBounds {
    int Min;
    int Max;
};
// The editor's two fields first, then the extremes a bound can take.
constexpr TBounds BoundsTable[] = {
    {0, IntMax},      {0, 32767},  {IntMin, IntMax},     {-5, 5}, {7, 7}, {IntMax, IntMax},
    {IntMin, IntMin}, {-100, -10}, {IntMax - 1, IntMax},
};
constexpr int IncrementTable[] = {1, 1000, IntMax, -1, 0, IntMin};
constexpr int SetTable[] = {IntMin, IntMin + 1, -1, 0, 1, 32767, 32768, IntMax - 1, IntMax};

TQtCSpinEdit* Field = nullptr;

// The reading rule from first principles: leading blanks (' ' only, strtol would also take tabs
// and newlines), a sign or a digit next, then strtol must use up the whole text within 32 bits.
std::optional<int> Reference(const QString& text) {
    const std::string bytes = text.toStdString();
    std::size_t at = bytes.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    std::size_t digit = at;
    if (bytes[digit] == '+' || bytes[digit] == '-')
        ++digit;
    if (digit >= bytes.size() || bytes[digit] < '0' || bytes[digit] > '9')
        return std::nullopt;
    const char* begin = bytes.c_str() + at;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (errno == ERANGE || end != bytes.c_str() + bytes.size())
        return std::nullopt;
    if (value < IntMin || value > IntMax)
        return std::nullopt;
    return static_cast<int>(value);
}

std::int64_t Clamp(std::int64_t value) {
    return std::clamp<std::int64_t>(value, Field->MinValue(), Field->MaxValue());
}

bool InBounds(int value) {
    return value >= Field->MinValue() && value <= Field->MaxValue();
}

void Put(const QString& text) {
    Field->findChild<QLineEdit*>()->setText(text);
}

void LeaveField() {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Field, &out);
}

void CheckSet(int value) {
    Field->SetValue(value);
    FUZZ_CHECK(Field->Text() == QString::number(Clamp(value)));
    FUZZ_CHECK(Field->Value() == Clamp(value));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOffscreenApplication();
    Field = new TQtCSpinEdit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const TBounds bounds = BoundsTable[data[0] % std::size(BoundsTable)];
    const int increment = IncrementTable[data[1] % std::size(IncrementTable)];
    const int steps = static_cast<std::int8_t>(data[2]);
    Field->SetMinValue(bounds.Min);
    Field->SetMaxValue(bounds.Max);
    Field->SetIncrement(increment);

    Put(QString::fromUtf8(reinterpret_cast<const char*>(data + 3),
                          static_cast<qsizetype>(size - 3)));
    // The line edit may hold less than was put in (its length limit); the text it holds counts.
    const QString typed = Field->Text();
    const std::optional<int> expected = Reference(typed);

    // Reading: the number as typed, never clamped; or the minimum, also put into the field.
    const int read = Field->Value();
    if (expected) {
        FUZZ_CHECK(read == *expected);
        FUZZ_CHECK(Field->Text() == typed);
    } else {
        FUZZ_CHECK(read == bounds.Min);
        FUZZ_CHECK(Field->Text() == QString::number(bounds.Min));
    }

    // Leaving: an in-range text stays as typed, anything else ends as a number in range.
    Put(typed);
    LeaveField();
    FUZZ_CHECK(InBounds(Field->Value()));
    if (expected && InBounds(*expected))
        FUZZ_CHECK(Field->Text() == typed);
    else if (expected)
        FUZZ_CHECK(Field->Text() == QString::number(Clamp(*expected)));
    else
        FUZZ_CHECK(Field->Text() == QString::number(bounds.Min));

    // Stepping from what the text reads, without overflow, into range.
    Put(typed);
    const std::int64_t from = Field->Value();
    Field->stepBy(steps);
    const std::int64_t stepped = from + static_cast<std::int64_t>(steps) * increment;
    FUZZ_CHECK(Field->Value() == Clamp(stepped));

    if (expected)
        CheckSet(*expected);
    for (const int value : SetTable)
        CheckSet(value);
    return 0;
}

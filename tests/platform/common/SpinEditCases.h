#pragma once
// The numeric-field rules as tables, for the spin-edit tests of both systems: each suite types,
// leaves and steps its own real control and compares with the same expectations.

#include <limits>

namespace spincases {

inline constexpr int IntMin = std::numeric_limits<int>::min();
inline constexpr int IntMax = std::numeric_limits<int>::max();

// The editor's two fields: cash (0 to IntMax) and a share count (0 to 32767).
enum class TField { Cash, Share };

struct TTypedCase {
    TField Field;
    const char* Typed; // UTF-8
    int Read;          // Value() right after typing, focus still in the field
    const char* TextAfterRead;
    const char* TextAfterLeave; // typed again, then the focus moves away
    int ValueAfterLeave;
};

inline constexpr TTypedCase TypedCases[] = {
    {TField::Cash, "", 0, "0", "0", 0},
    {TField::Cash, "1.5", 0, "0", "0", 0},
    {TField::Cash, "-", 0, "0", "0", 0},
    {TField::Cash, "+", 0, "0", "0", 0},
    {TField::Cash, "12a", 0, "0", "0", 0},
    {TField::Cash, "+-5", 0, "0", "0", 0},
    {TField::Cash, "2147483648", 0, "0", "0", 0},
    {TField::Cash, "99999999999999999999999", 0, "0", "0", 0},
    {TField::Cash, "-2147483649", 0, "0", "0", 0},
    {TField::Cash, "2147483647", IntMax, "2147483647", "2147483647", IntMax},
    {TField::Cash, "-2147483648", IntMin, "-2147483648", "0", 0},
    {TField::Share, "40000", 40000, "40000", "32767", 32767},
    {TField::Share, "32767", 32767, "32767", "32767", 32767},
    {TField::Share, "-5", -5, "-5", "0", 0},
    {TField::Share, "+5", 5, "+5", "+5", 5},
    {TField::Share, " 12", 12, " 12", " 12", 12},
    {TField::Share, "   -0", 0, "   -0", "   -0", 0},
    {TField::Share, "12 ", 0, "0", "0", 0},
    {TField::Share, "1 2", 0, "0", "0", 0},
    {TField::Share, "\u300012", 0, "0", "0", 0},
    {TField::Share, "\uff11\uff12", 0, "0", "0", 0},
    {TField::Share, "007", 7, "007", "007", 7},
};

// Typed, then Enter: the text stays as typed.
inline constexpr const char* EnterCases[] = {"1.5", "40000", "007", ""};

struct TSetValueCase {
    int Min, Max, Set;
    const char* Text;
};

inline constexpr TSetValueCase SetValueCases[] = {
    {0, 32767, 40000, "32767"},
    {0, 32767, -1, "0"},
    {0, IntMax, IntMin, "0"},
    {0, IntMax, IntMax, "2147483647"},
    {-100, 100, -5, "-5"},
    {-100, 100, -101, "-100"},
    {IntMin, IntMax, IntMin, "-2147483648"},
    {0, IntMax, 1234567, "1234567"},
};

enum class TArrow { Up, Down };

struct TStepCase {
    int Min, Max, Increment;
    const char* Start;
    TArrow Key;
    const char* Text;
};

inline constexpr TStepCase StepCases[] = {
    {0, IntMax, 1, "2147483647", TArrow::Up, "2147483647"},
    {0, IntMax, 1, "0", TArrow::Down, "0"},
    {0, IntMax, 1, "", TArrow::Up, "1"},
    {0, IntMax, 1, "1.5", TArrow::Up, "1"},
    {0, IntMax, 1, "007", TArrow::Up, "8"},
    {0, IntMax, 1, "2147483648", TArrow::Down, "0"},
    {0, 32767, 1, "40000", TArrow::Down, "32767"},
    {0, 32767, 1, "-5", TArrow::Up, "0"},
    {0, 32767, 10, "32760", TArrow::Up, "32767"},
    {0, 32767, 10, "5", TArrow::Down, "0"},
    {IntMin, IntMax, IntMax, "2147483647", TArrow::Up, "2147483647"},
    {IntMin, IntMax, IntMax, "-2147483648", TArrow::Down, "-2147483648"},
    {IntMin, IntMax, IntMin, "-2147483648", TArrow::Up, "-2147483648"},
    {IntMin, IntMax, IntMax, "-2147483648", TArrow::Up, "-1"},
};

// A button command run after typing into a field sees the corrected field.
struct TCommandCase {
    TField Field;
    const char* Typed;
    const char* Seen;
};

inline constexpr TCommandCase CommandCases[] = {{TField::Share, "40000", "32767"},
                                                {TField::Cash, "1.5", "0"}};

} // namespace spincases

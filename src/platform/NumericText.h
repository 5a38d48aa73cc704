#pragma once
// How a numeric field reads its text: leading spaces, an optional sign, one or more ASCII digits,
// nothing after, within signed 32 bits. No toolkit here, so any back end can read its field by it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace numeric {

template <class TChar> std::optional<int> ParseDecimal(std::basic_string_view<TChar> text) {
    constexpr std::int64_t Low = -2147483648LL;
    constexpr std::int64_t High = 2147483647LL;
    std::size_t at = 0;
    const std::size_t size = text.size();
    while (at < size && text[at] == TChar(' '))
        ++at;
    bool negative = false;
    if (at < size && (text[at] == TChar('+') || text[at] == TChar('-'))) {
        negative = text[at] == TChar('-');
        ++at;
    }
    if (at == size)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; at < size; ++at) {
        const auto c = static_cast<std::uint32_t>(text[at]);
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping here keeps the accumulator far from its own limit on long digit runs.
        if (magnitude > -Low)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > High)
        return std::nullopt;
    return static_cast<int>(value);
}

// 64 bits hold any int plus any product of two ints, so a step past a bound cannot overflow
// before it is clamped.
inline int Clamp(std::int64_t value, int min, int max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return static_cast<int>(value);
}

inline int Stepped(int value, int steps, int increment, int min, int max) {
    return Clamp(static_cast<std::int64_t>(value) + static_cast<std::int64_t>(steps) * increment,
                 min, max);
}

} // namespace numeric

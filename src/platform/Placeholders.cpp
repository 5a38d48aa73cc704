#include "Placeholders.h"

#include <cstdio>

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size())
                text += *(values.begin() + n);
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

std::string ZeroPadded(long long value, int digits) {
    // As printf's own %0Nd, which the texts once held: the width counts a minus sign.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, value);
    return buffer;
}

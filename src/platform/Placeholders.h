#pragma once
// The one way a text takes its values: %1 … %9 in the text stand for the values in order, and
// this code puts them in, never a printf format. So a translation may move its placeholders or
// leave one out without any harm; the build checks that it keeps the same ones as its source
// (formgen.py, CheckPlaceholders), so that nothing is lost by a typo.

#include "Language.h"

#include <initializer_list>
#include <string>
#include <string_view>

// `pattern` with each %1 … %9 replaced by that value; one with no value becomes nothing. A value
// is put in as it is: a "%2" inside a value stays "%2".
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// A text of the catalogue, in the program's language, filled in.
inline std::string Fill(const TText& pattern, std::initializer_list<std::string_view> values) {
    return Fill(std::string_view(static_cast<const char*>(pattern)), values);
}

// `value` in decimal, at least `digits` wide with leading zeros, as printf's %0Nd.
std::string ZeroPadded(long long value, int digits);

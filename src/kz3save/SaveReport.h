#pragma once
// What show prints of one loaded save: as text for a person, or as one JSON object.

#include "SavePatch.h"

#include <string>
#include <string_view>

std::string ShowText(const std::string& file, savedata::TSaveImage& save);
// One line: a JSON object and a line break.
std::string ShowJson(const std::string& file, savedata::TSaveImage& save);

// Bytes as lower-case hexadecimal digits, two per byte.
std::string Hex(const savedata::TBlockBytes& bytes);
// Decimal text with a comma between groups of three digits.
std::string Grouped(long long value);
// A date as year-month-day, the year with at least three digits as the window shows it.
std::string DateText(int year, int month, int day);
// The save's name decoded from CP932, up to its first zero byte.
std::string NameOf(const savedata::TSaveHeader& header);

// A file name or a save's name as a terminal may be sent it: each byte of a control character
// (C0, DEL, and C1 as UTF-8 decodes it) and each byte that is no UTF-8 becomes \xNN, lower-case;
// everything else, Japanese too, stays as it is. A backslash stays as it is (a Windows path is
// full of them), so the form is for reading: a script takes the JSON's file names.
std::string Printable(std::string_view text);
// Whether `text` is UTF-8 throughout (no overlong form, no surrogate, nothing past U+10FFFF).
bool IsUtf8(std::string_view text);

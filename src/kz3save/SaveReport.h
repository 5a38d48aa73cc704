#pragma once
// What show prints of one loaded save: as text for a person, or as one JSON object.

#include "SaveAccess.h"

#include <string>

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

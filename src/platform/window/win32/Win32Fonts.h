#pragma once

// The faces the window draws with: chosen by what is installed and what it can draw, never by
// the system's language.

#include "Win32Native.h"

#include <string>
#include <string_view>

namespace win32 {

// The face to draw the form's `face` with: that face if it is installed and has a glyph for
// every character of `texts`, else the first installed face of its substitutes that has, else
// `face` itself (the system's font linking is all that is left then).
std::wstring DrawableFace(std::wstring_view face, std::wstring_view texts);

// True when `face` is installed and has its own glyph for every character of `texts`.
bool FaceDraws(std::wstring_view face, std::wstring_view texts);

// True when every character of `texts` but white space leaves ink in `font`: a face may have a
// glyph that its hinting wipes out at some sizes (IPAGothic's underscore at 12, 16 and 18 pixels
// under Wine).
bool FontInks(HFONT font, std::wstring_view texts);

// A font of `face`, `pixels` high, in a character set that keeps the face's Latin glyphs.
HFONT MakeFont(std::wstring_view face, int pixels);

} // namespace win32

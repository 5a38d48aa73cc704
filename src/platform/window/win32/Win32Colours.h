#pragma once

// The form's colours on the system's scheme: the Linux build's rule over system colours.

#include "Win32Native.h"

namespace win32 {

// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(COLORREF first, COLORREF second);

// `colour` where it stands out from `background` by 4.5 : 1, else mixed towards white or black
// (whichever lies farther from the background) just enough that it does.
COLORREF LegibleOn(COLORREF colour, COLORREF background);

// True while the system's high-contrast mode is on: then only system colours are drawn.
bool HighContrast();

} // namespace win32

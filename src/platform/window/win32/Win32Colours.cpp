/*
 * Keeps text colours readable by measuring contrast from the luminance of two colours and shifting
 * one until the ratio suffices. LegibleOn tries growing mixes and rates each with ContrastRatio;
 * HighContrast separately asks the system for its setting.
 */
#include "Win32Colours.h"

#include <algorithm>
#include <cmath>

namespace win32 {

namespace {

constexpr double LegibleContrast = 4.5;

double Linear(int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF colour) {
    return 0.2126 * Linear(GetRValue(colour)) + 0.7152 * Linear(GetGValue(colour)) +
           0.0722 * Linear(GetBValue(colour));
}

COLORREF Mix(COLORREF from, COLORREF to, double share) {
    const auto channel = [share](int a, int b) {
        return static_cast<BYTE>(std::lround(a + (b - a) * share));
    };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

} // namespace

double ContrastRatio(COLORREF first, COLORREF second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // The lighter colour goes on top, so the arguments may be swapped; white with black gives 1.05
    // / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

COLORREF LegibleOn(COLORREF colour, COLORREF background) {
    if (ContrastRatio(colour, background) >= LegibleContrast)
        return colour;
    // Towards whichever end lies farther from the background; in 1/64 steps, the first that reads.
    const COLORREF end = Luminance(background) < 0.18 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    // The end itself needs no test: at a luminance of 0.18 white reaches 1.05 / 0.23, about 4.57,
    // and black 0.23 / 0.05 = 4.6.
    for (int step = 1; step < 64; ++step) {
        const COLORREF mixed = Mix(colour, end, step / 64.0);
        if (ContrastRatio(mixed, background) >= LegibleContrast)
            return mixed;
    }
    return end;
}

bool HighContrast() {
    HIGHCONTRASTW contrast{};
    // The system call needs the size filled in beforehand; a failed call counts as off.
    contrast.cbSize = sizeof contrast;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

} // namespace win32

#pragma once

// The window's resolution. The program is per-monitor aware (its manifest says so): the form's
// numbers are pixels at 96 DPI, and each window scales them by the DPI of the monitor it is on.

#include <windows.h>

namespace win32 {

// The DPI the form's numbers are written for.
constexpr UINT FormDpi = 96;

// WM_GETDPISCALEDSIZE, which the SDK names only from Windows 10 on: the system asks the size
// the window wants at a new DPI before it suggests one in WM_DPICHANGED.
constexpr UINT WmGetDpiScaledSize = 0x02E4;

// The DPI of `wnd`: GetDpiForWindow where the system has it (Windows 10 1607 on), else the
// screen's LOGPIXELSY, which an older system's aware program is drawn at.
UINT WindowDpi(HWND wnd);

// A length of the form at `dpi`, rounded to the nearest pixel.
inline int Scaled(int length, UINT dpi) {
    return ::MulDiv(length, static_cast<int>(dpi), static_cast<int>(FormDpi));
}

// A length at `dpi` in the form's pixels.
inline int Unscaled(int length, UINT dpi) {
    return ::MulDiv(length, static_cast<int>(FormDpi), static_cast<int>(dpi));
}

// The window's size for its client size `client` at `dpi`, with its frame at that DPI where the
// system can say (AdjustWindowRectExForDpi), else at the system's.
SIZE FrameSize(SIZE client, DWORD style, DWORD extended, UINT dpi);

} // namespace win32

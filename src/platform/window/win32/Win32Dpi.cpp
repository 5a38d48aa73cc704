/*
 * Finds a window's DPI and the outer size around a client area, preferring user32's per-DPI calls,
 * each looked up once on first use, and falling back to the older ones.
 */
#include "Win32Dpi.h"

namespace win32 {

namespace {

// Looked up in user32 rather than linked: Windows 7 and 8.1, and older Wine, have neither.
template <class TFunction> TFunction User32(const char* name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    // A missing export stays null through both casts, and the callers test for that.
    return reinterpret_cast<TFunction>(
        reinterpret_cast<void (*)()>(::GetProcAddress(user32, name)));
}

} // namespace

UINT WindowDpi(HWND wnd) {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32<TGetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && wnd != nullptr)
        if (const UINT dpi = getDpiForWindow(wnd); dpi != 0)
            return dpi;
    // A null `wnd` gives the DC of the whole screen.
    HDC dc = ::GetDC(wnd);
    const int dpi = dc != nullptr ? ::GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc != nullptr)
        ::ReleaseDC(wnd, dc);
    // Never 0, since Unscaled divides by it.
    return dpi > 0 ? static_cast<UINT>(dpi) : FormDpi;
}

SIZE FrameSize(SIZE client, DWORD style, DWORD extended, UINT dpi) {
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32<TAdjustForDpi>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, client.cx, client.cy};
    if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, extended, dpi))
        ::AdjustWindowRectEx(&frame, style, FALSE, extended);
    // The adjusted left and top are usually negative: -8 to 808 makes 816.
    return {frame.right - frame.left, frame.bottom - frame.top};
}

} // namespace win32

#include "Win32Bevel.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

namespace win32 {

namespace {

// The sunken rule drawn by hand: the system's etched line (DrawEdge) is made for 2 pixels, and
// taller, as it gets from 120 DPI up, it draws black rows between the grey and the white. Here the
// upper half is the shadow's colour and the lower the highlight's, however many rows the DPI
// gives (an odd row goes to the shadow), the highlight's as wide at the right end.
void PaintRule(HWND wnd, HDC dc) {
    RECT client{};
    ::GetClientRect(wnd, &client);
    if (client.bottom <= client.top)
        return;
    RECT shadow = client;
    shadow.bottom = client.top + (client.bottom - client.top + 1) / 2;
    RECT light = client;
    light.top = shadow.bottom;
    ::FillRect(dc, &shadow, ::GetSysColorBrush(COLOR_BTNSHADOW));
    ::FillRect(dc, &light, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    // The light edge turns up at the right end, as the system's line does at 96 DPI.
    RECT end = shadow;
    end.left = std::max(client.left, client.right - (light.bottom - light.top));
    ::FillRect(dc, &end, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

LRESULT CALLBACK DrawRule(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    switch (message) {
    case WM_NCCALCSIZE:
        // No border: the etched line's own would draw its outer rows.
        return 0;
    case WM_ERASEBKGND:
        // Every pixel is painted below.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(wnd, &paint);
        PaintRule(wnd, dc);
        ::EndPaint(wnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintRule(wnd, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(wnd, &DrawRule, 0);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(wnd, message, wParam, lParam);
}

} // namespace

std::unique_ptr<TWin32Control> TWin32Bevel::Create(const form::TRow& row, const TCreation& at) {
    if (row.FrameShape != form::TFrameShape::HLine)
        throw std::runtime_error(std::string("a frame other than a line: ") + row.Name);
    auto bevel = std::make_unique<TWin32Bevel>();
    // An etched line is the 2-pixel sunken bevel: a dark line over a light one.
    bevel->Adopt(at.Child(row, 0, WC_STATICW, L"", SS_ETCHEDHORZ, 2), row, at.Dpi);
    ::SetWindowSubclass(bevel->Wnd, &DrawRule, 0, 0);
    ::SetWindowPos(bevel->Wnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The system widens an etched line by its border; the form's width is the line's.
    bevel->PlaceAt(2);
    return bevel;
}

void TWin32Bevel::Rescale(UINT dpi, HFONT) {
    Dpi = dpi;
    PlaceAt(2);
}

std::unique_ptr<::TControl> TWin32Bevel::MakeNeutral() {
    return std::make_unique<::TBevel>(this);
}

} // namespace win32

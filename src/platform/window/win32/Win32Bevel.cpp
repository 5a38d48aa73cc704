#include "Win32Bevel.h"

#include <commctrl.h>

#include <stdexcept>

namespace win32 {

std::unique_ptr<TWin32Control> TWin32Bevel::Create(const form::TRow& row, const TCreation& at) {
    if (row.FrameShape != form::TFrameShape::HLine)
        throw std::runtime_error(std::string("a frame other than a line: ") + row.Name);
    auto bevel = std::make_unique<TWin32Bevel>();
    // An etched line is the 2-pixel sunken bevel: a dark line over a light one.
    bevel->Adopt(at.Child(row, 0, WC_STATICW, L"", SS_ETCHEDHORZ, 2), row, at.Dpi);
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

#pragma once
// A bevel on Win32: a sunken line, 2 pixels high.

#include "Win32Control.h"

namespace win32 {

class TWin32Bevel : public TWin32Control {
public:
    // The form file's frame drawn as a line.
    static constexpr const char* FormClass = "QFrame";
    static std::unique_ptr<TWin32Control> Create(const form::TRow& row, const TCreation& at);

    std::unique_ptr<::TControl> MakeNeutral() override;

private:
    void Rescale(UINT dpi, HFONT font) override;
};

} // namespace win32

#pragma once
// A label on Win32: a static text that sizes itself to its caption, in its own colour when the
// form gives one.

#include "Win32Control.h"

namespace win32 {

class TWin32Label : public TWin32Control {
public:
    static constexpr const char* FormClass = "TLabel";
    static std::unique_ptr<TWin32Control> Create(const form::TRow& row, const TCreation& at);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
    // Screen readers name a field after the static text right before it among its siblings, so
    // the label moves there; the tab order, which only counts tab stops, stays.
    void SetFocusControl(const TWin32Control& field);

    std::unique_ptr<::TControl> MakeNeutral() override;

private:
    HBRUSH ColorStatic(HDC dc) override;
    void Rescale(UINT dpi, HFONT font) override;
    void FitToText();

    bool HasColor = false;
    COLORREF TextColor = 0;
};

} // namespace win32

#pragma once
// TComboBox on Win32 (Controls.h gives its rules): an editable drop-down list that inserts
// nothing.

#include "Win32Control.h"

namespace win32 {

class TWin32ComboBox : public TWin32Control {
public:
    static constexpr const char* FormClass = "TComboBox";
    static std::unique_ptr<TWin32Control> Create(const form::TRow& row, const TCreation& at);

    int ItemIndex() const;
    // From code: raises no OnChange.
    void SetItemIndex(int index);
    int Count() const;
    std::string Item(int index) const;
    std::string Text() const;

    // Its event "OnChange".
    std::function<void()> OnChange;

    std::unique_ptr<::TControl> MakeNeutral() override;
    bool Bind(std::string_view signal, const std::function<void()>& handler) override;

private:
    void Command(WORD code) override;
    void Rescale(UINT dpi, HFONT font) override;
    // The closed field as high as the form says, at the DPI.
    void FitHeight();
    void TextTyped();
    // The height of its window with the list dropped down, in the form's pixels.
    int DroppedHeight = 0;
};

} // namespace win32

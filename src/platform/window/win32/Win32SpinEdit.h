#pragma once
// TCSpinEdit on Win32 (SpinEdit.h gives its rules): an edit with an up-down beside it. Holding an
// arrow repeats; the up-down keeps no value of its own, the edit's text is the value.

#include "Win32Control.h"

namespace win32 {

class TWin32CSpinEdit : public TWin32Control {
public:
    static constexpr const char* FormClass = "TCSpinEdit";
    static std::unique_ptr<TWin32Control> Create(const form::TRow& row, const TCreation& at);

    int Value();
    void SetValue(int value);

    int MinValue() const { return Min; }
    void SetMinValue(int value) { Min = value; }
    int MaxValue() const { return Max; }
    void SetMaxValue(int value) { Max = value; }
    int Increment() const { return Step; }
    void SetIncrement(int value) { Step = value; }

    std::string Text() const;
    // The arrows with the field.
    void SetEnabled(bool enabled) override;
    // The up-down control; WindowHandle() is the edit.
    HWND Arrows() const { return UpDown; }

    std::unique_ptr<::TControl> MakeNeutral() override;
    std::vector<HWND> Windows() const override { return {Wnd, UpDown}; }

private:
    void Command(WORD code) override;
    LRESULT Notify(const NMHDR& header, bool& handled) override;
    void Detach() override;
    void Rescale(UINT dpi, HFONT font) override;
    // The field and its arrows side by side in the form's rectangle at the DPI.
    void Align();
    void SetText(const std::wstring& text);

    HWND UpDown = nullptr;
    int Min = 0;
    int Max = 100;
    int Step = 1;
};

} // namespace win32

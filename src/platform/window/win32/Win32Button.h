#pragma once
// A push button on Win32. Never the default button: Enter does not click a button the form did not
// mean. Its key from the form file ("Ctrl+Z") clicks it from anywhere in the window (the form's
// shortcuts, Win32Form.h).

#include "Win32Control.h"

namespace win32 {

class TWin32Button : public TWin32Control {
public:
    // The form file's push button.
    static constexpr const char* FormClass = "QPushButton";
    static std::unique_ptr<TWin32Control> Create(const form::TRow& row, const TCreation& at);

    std::string Caption() const;
    // Clicks it as a person would (the focus moves to it first).
    void Click();

    // Its event "clicked".
    std::function<void()> OnClick;

    std::unique_ptr<::TControl> MakeNeutral() override;
    bool Bind(std::string_view signal, const std::function<void()>& handler) override;

private:
    void Command(WORD code) override;
};

} // namespace win32

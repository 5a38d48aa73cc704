#pragma once
// A button on Qt: Qt's own push button, whose click is the form file's "clicked".

#include "QtControl.h"

#include <QPushButton>

namespace qt {

extern const TControlKind ButtonKind;

inline QPushButton* Widget(const ::TButton& control) {
    return static_cast<QPushButton*>(Widget(static_cast<const ::TControl&>(control)));
}

} // namespace qt

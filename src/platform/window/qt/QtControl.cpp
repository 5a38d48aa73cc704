// The neutral control's own operations on Qt, the same for every kind.

#include "QtControl.h"

namespace qt {

QWidget* Widget(const ::TControl& control) {
    return reinterpret_cast<QWidget*>(control.NativeControl());
}

} // namespace qt

bool TControl::Enabled() const {
    return qt::Widget(*this)->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
    qt::Widget(*this)->setEnabled(enabled);
}

bool TControl::Focused() const {
    return qt::Widget(*this)->hasFocus();
}

void TControl::SetFocus() {
    qt::Widget(*this)->setFocus();
}

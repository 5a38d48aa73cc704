#pragma once
// A control of a form on Qt: the widget uic made from the form file, behind one neutral control
// (Controls.h). Each kind sits in a file of its own (QtLabel.cpp, QtButton.cpp, …) with its
// widget's behaviour, the neutral control's methods and its events; the form (QtForm.cpp) makes
// each by the class the form file names, from its table of kinds, and has it bind its own events.

#include "Controls.h"
#include "FormTable.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

namespace qt {

// One kind of control: what the form makes of a widget the form file names by FormClass.
struct TControlKind {
    const char* FormClass = nullptr; // TLabel, QPushButton, …
    // The neutral control over the widget uic made for it.
    std::unique_ptr<::TControl> (*Make)(QWidget* widget) = nullptr;
    // Binds the widget's event of the form file's name (a connection's signal) to `handler`, for
    // as long as `form` lives; false when the kind has none of that name. Null for a kind
    // without events.
    bool (*Bind)(QWidget* widget, std::string_view signal, QObject* form,
                 const std::function<void()>& handler) = nullptr;
    // What the widget takes from its row of the form table once uic's setup has set its font,
    // where uic is not given it (QtAddForm.cmake): a combo box's entries. Null for most kinds.
    void (*TakeRow)(QWidget* widget, const form::TRow& row) = nullptr;
};

// The widget behind a control.
QWidget* Widget(const ::TControl& control);

// A neutral control of class T over `widget`: what most kinds' Make is.
template <class T> std::unique_ptr<::TControl> MakeOver(QWidget* widget) {
    return std::make_unique<T>(reinterpret_cast<TNativeControl*>(widget));
}

} // namespace qt

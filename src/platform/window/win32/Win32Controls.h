#pragma once
// Every kind of control the Win32 form makes, each in a file of its own (Win32Control.h), and
// the table the form makes them by, keyed by the class the form file names. A new kind's header
// comes here, and its row into the table.

#include "FormTable.h"
#include "Win32Bevel.h"
#include "Win32Button.h"
#include "Win32ComboBox.h"
#include "Win32Control.h"
#include "Win32Label.h"
#include "Win32ListView.h"
#include "Win32SpinEdit.h"

#include <memory>

namespace win32 {

struct TControlKind {
    const char* FormClass; // TLabel, QPushButton, …
    std::unique_ptr<TWin32Control> (*Create)(const form::TRow& row, const TCreation& at);
};

template <class T> constexpr TControlKind KindOf() {
    return {T::FormClass, &T::Create};
}

inline constexpr TControlKind ControlKinds[] = {
    KindOf<TWin32Label>(),     KindOf<TWin32Bevel>(),    KindOf<TWin32Button>(),
    KindOf<TWin32CSpinEdit>(), KindOf<TWin32ComboBox>(), KindOf<TWin32ListView>(),
};

} // namespace win32

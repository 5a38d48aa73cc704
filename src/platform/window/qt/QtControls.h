#pragma once
// Every kind of control the Qt form makes, each in a file of its own (QtControl.h), and the table
// the form makes them by, keyed by the class the form file names. A new kind's header comes here,
// and its row into the table.

#include "QtBevel.h"
#include "QtButton.h"
#include "QtComboBox.h"
#include "QtControl.h"
#include "QtLabel.h"
#include "QtListView.h"
#include "QtSpinEdit.h"

namespace qt {

inline constexpr const TControlKind* ControlKinds[] = {
    &LabelKind, &BevelKind, &ButtonKind, &SpinEditKind, &ComboBoxKind, &ListViewKind,
};

} // namespace qt

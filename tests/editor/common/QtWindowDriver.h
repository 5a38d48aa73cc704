#pragma once
// The window driver on the widgets themselves, for the Linux-only window tests, which reach past
// the neutral controls into Qt. The neutral calls (WindowDriver.h) do the same through these.

#include "WindowDriver.h"

#include <QString>

class QComboBox;
class QTreeWidget;
class QWidget;

namespace driver {

void Click(QWidget* button);
void TypeInto(QWidget* field, const QString& text);
void TypeInto(QComboBox* combo, const QString& text);
bool Pick(QComboBox* combo, int index);
bool SelectRow(QTreeWidget* list, const QString& caption);
bool DoubleClickRow(QTreeWidget* list, const QString& caption);
void PressCtrlZ(QWidget* window);

} // namespace driver

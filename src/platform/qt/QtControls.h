#pragma once
// Every kind of control the Qt form makes, each in a file of its own (QtControl.h). A new kind's
// header comes here, and its kind into the form's table (QtForm.cpp).

#include "QtBevel.h"
#include "QtButton.h"
#include "QtComboBox.h"
#include "QtLabel.h"
#include "QtListView.h"
#include "QtSpinEdit.h"

#pragma once
// A bevel on Qt: Qt's own frame, drawn as the form file's sunken line.

#include "QtControl.h"

namespace qt {

extern const TControlKind BevelKind;

} // namespace qt

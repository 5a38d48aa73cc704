#include "QtBevel.h"

namespace qt {

// The form file names the frame by Qt's own class; it needs nothing of its own.
const TControlKind BevelKind{"QFrame", &MakeOver<::TBevel>};

} // namespace qt

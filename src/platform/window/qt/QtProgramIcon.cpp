#include "QtProgramIcon.h"

#include <QImage>
#include <QPixmap>

// The drawn picture is itself C source. Compiled in, it is decoded directly: an icon read from a
// file would have Qt's image reader look for its format first, loading image plug-ins and their
// libraries at every start.
#include "kz3editor.xpm"

QIcon ProgramIcon() {
    return QIcon(QPixmap::fromImage(QImage(kz3editor_xpm)));
}

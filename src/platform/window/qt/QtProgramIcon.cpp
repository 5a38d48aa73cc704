#include "QtProgramIcon.h"

#include <QImage>
#include <QPixmap>

// Each size drawn for it (cmake/Icons.cmake), as premultiplied pixels compiled in: made into
// pixmaps by a copy, with nothing decoded. An icon read from files would have Qt's image reader
// look for its format first, loading image plug-ins and their libraries at every start.
#include "kz3editor_icons.h"

QIcon ProgramIcon() {
    QIcon icon;
    for (const auto& drawn : kz3editor_icons) {
        const QImage image(reinterpret_cast<const uchar*>(drawn.Pixels), drawn.Size, drawn.Size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

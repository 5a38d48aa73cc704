// A path's display on Linux (Paths.h), decoded by Qt's rules for file names. The rest of Paths.h
// is the host's, without Qt (host/linux/LinuxPaths.cpp).

#include "Paths.h"

#include <QByteArray>
#include <QFile>

std::string DisplayPath(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())))
        .toStdString();
}

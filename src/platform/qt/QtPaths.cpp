#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::string ExtractFileName(std::string_view path) {
    // npos + 1 is 0: a name without a folder is all name.
    return std::string(path.substr(path.rfind('/') + 1));
}

namespace {
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

std::string AbsolutePath(std::string_view path) {
    const QFileInfo info(FromUtf8(path));
    return info.isRelative() ? info.absoluteFilePath().toStdString() : std::string(path);
}

std::string FileSystemPath(std::string_view path) {
    return QFile::encodeName(FromUtf8(path)).toStdString();
}

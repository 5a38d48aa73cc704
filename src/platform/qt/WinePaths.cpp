#include "WinePaths.h"

#include "Cp932Text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString Join(const QString& dir, const QString& name) {
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

// The entry of `dir` that is `name`: the exact one when it exists, else the first that differs
// only in case. Empty when there is none.
QString FindEntry(const QString& dir, const QString& name) {
    if (name == u"." || name == u".." || QFileInfo::exists(Join(dir, name)))
        return name;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString& ChosenPrefix() {
    static QString prefix;
    return prefix;
}

} // namespace

QString WinePrefix() {
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = ChosenPrefix();
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    while (prefix.size() > 1 && prefix.endsWith(u'/'))
        prefix.chop(1);
    return prefix;
}

void UseWinePrefix(const QString& prefix) {
    ChosenPrefix() = prefix;
}

QString MapWindowsPath(const std::string& windowsPath) {
    const QString text = DecodeCp932Text(windowsPath.data(), windowsPath.size());
    QString converted = text;
    converted.replace(u'\\', u'/');
    if (text.size() < 2 || !IsAsciiLetter(text[0]) || text[1] != u':')
        return converted;

    const QFileInfo link(WinePrefix() + QStringLiteral("/dosdevices/") + text[0].toLower() + u':');
    if (!link.isDir())
        return converted;
    QString dir = link.canonicalFilePath();
    if (dir.isEmpty())
        return converted;

    // Windows takes '/' as a separator too; empty parts ("C:\", "a\\b") add nothing.
    QString rest = text.mid(2);
    rest.replace(u'/', u'\\');
    const QStringList parts = rest.split(u'\\', Qt::SkipEmptyParts);
    bool matching = true;
    for (const QString& part : parts) {
        if (matching) {
            const QString entry = FindEntry(dir, part);
            if (!entry.isEmpty()) {
                dir = Join(dir, entry);
                continue;
            }
            matching = false;
        }
        dir = Join(dir, part);
    }
    return dir;
}

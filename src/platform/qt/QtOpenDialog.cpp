#include "OpenDialog.h"

#include "DialogScript.h"
#include "QtForm.h"
#include "QtOpenDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSettings>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

struct TNameFilter {
    QString Shown;     // the Qt name filter: the description with its patterns in brackets
    QStringList Globs; // what the file list is filtered by
};

// "[aA][vV]?.[dD][aA][tT]": matches without regard to case whether or not the model does. "*.*"
// is every file on Windows, also one without a dot.
QString CaselessGlob(const QString& glob) {
    if (glob == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (const QChar c : glob) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower != upper)
            out += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

std::vector<TNameFilter> ParseFilter(const QString& filter) {
    std::vector<TNameFilter> filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A description without its pattern (an odd last part) offers nothing to match and is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        QStringList globs = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& glob : globs)
            glob = glob.trimmed();
        globs.removeAll(QString());
        if (globs.isEmpty())
            globs << QStringLiteral("*");

        // Windows shows the description alone and authors often write the pattern into it;
        // Qt wants it in brackets at the end, separated by blanks, so it is put there once.
        const QString written = QLatin1Char('(') + pattern + QLatin1Char(')');
        if (description.endsWith(written))
            description.chop(written.size());
        description = description.trimmed();
        const QString shown = (description.isEmpty() ? QString() : description + QLatin1Char(' ')) +
                              QLatin1Char('(') + globs.join(QLatin1Char(' ')) + QLatin1Char(')');

        QStringList caseless;
        for (const QString& glob : globs)
            caseless << CaselessGlob(glob);
        filters.push_back({shown, caseless});
    }
    return filters;
}

// The file system's bytes for a path the dialog gives as text. A part that decoded without loss is
// its own UTF-8; one with replacement characters stands for the one entry of its folder that
// reads the same. With none or several, which file was meant cannot be known.
std::optional<std::string> NativePathOf(const QString& path) {
    std::string native;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            native += '/';
        const QString& part = parts[i];
        if (!part.contains(QChar::ReplacementCharacter)) {
            native += part.toUtf8().toStdString();
            continue;
        }
        std::vector<std::string> matches;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(native, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().native();
            if (QFile::decodeName(QByteArray::fromStdString(name)) == part)
                matches.push_back(name);
        }
        if (matches.size() != 1)
            return std::nullopt;
        native += matches.front();
    }
    return native;
}

} // namespace

namespace qt {

TQtOpenDialog::TQtOpenDialog(QWidget* parent) : QWidget(parent) {
    // A component on the form, not a control: it takes no room and the form's show() skips it.
    setFixedSize(0, 0);
    hide();
}

} // namespace qt

bool TOpenDialog::Execute() {
    if (const auto scripted = TakeScriptedAnswer()) {
        if (!*scripted)
            return false;
        FileName = **scripted;
        return true;
    }

    // Qt's file dialog keeps its history in the user's Qt settings (~/.config/QtProject.conf) when
    // it closes. The editor writes no file but the save, so those settings are pointed at a place
    // where no file can be made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));

    QWidget* owner = Owner != nullptr ? NativeWindow(*Owner) : nullptr;
    QFileDialog dialog(owner, QString::fromStdString(Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    // An open dialog from its constructor on (setting AcceptOpen again would rebuild its buttons),
    // but a name that does not exist yet is accepted, without an overwrite question.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);

    const std::vector<TNameFilter> filters = ParseFilter(QString::fromStdString(Filter));
    QStringList shown;
    for (const TNameFilter& filter : filters)
        shown << filter.Shown;
    if (!shown.isEmpty()) {
        dialog.setNameFilters(shown);
        dialog.selectNameFilter(dialog.nameFilters().first());
    }
    // The dialog folds every blank of a description into a space; U+3000 is part of the text.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types != nullptr && types->count() == shown.size())
        for (int i = 0; i < types->count(); ++i)
            types->setItemText(i, shown[i]);

    // The dialog filters its list by the bracketed patterns, with its own idea of case and of
    // "*.*"; each time a filter is chosen, the list is filtered by the Windows reading instead.
    auto* model = dialog.findChild<QFileSystemModel*>();
    const QStringList known = dialog.nameFilters();
    const auto useGlobs = [model, &known, &shown, &filters](const QString& chosen) {
        qsizetype at = known.indexOf(chosen);
        if (at < 0)
            at = shown.indexOf(chosen);
        if (model != nullptr && at >= 0 && at < static_cast<qsizetype>(filters.size()))
            model->setNameFilters(filters[static_cast<std::size_t>(at)].Globs);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useGlobs);
    if (!known.isEmpty())
        useGlobs(known.first());

    // After a first use the folder of the last file wins over InitialDir, as on Windows.
    const QFileInfo last(QFile::decodeName(QByteArray::fromStdString(FileName)));
    const QDir initial(QString::fromStdString(InitialDir));
    if (!FileName.empty() && last.isAbsolute() && last.dir().exists())
        dialog.setDirectory(last.absolutePath());
    else if (!InitialDir.empty() && initial.exists())
        dialog.setDirectory(initial.absolutePath());
    if (!FileName.empty())
        dialog.selectFile(last.fileName());

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FileName = NativePathOf(QFileInfo(chosen.first()).absoluteFilePath()).value_or(std::string());
    return true;
}

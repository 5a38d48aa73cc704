#include "OpenDialog.h"

#include "Backups.h"
#include "DialogScript.h"
#include "Language.h"
#include "Placeholders.h"
#include "QtForm.h"
#include "QtOpenDialog.h"
#include "WinePaths.h"
#include "WinePrefixes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

// Every text the dialog adds to Qt's own. Launchers' names are their own, in every language.
namespace texts {
constexpr TText ShowHidden = KZ3_TEXT("TOpenDialog", "隠しフォルダを表示(&H)");
// A prefix's C: drive in the side bar: the launcher, the prefix's or its game's name.
constexpr char PrefixDrive[] = "%1: %2 — C:";
constexpr char SteamApp[] = "appid %1"; // a Steam prefix's name: the game's number
// The game's save folder in the side bar, by its own name ("USR").
constexpr TText GameFolder = KZ3_TEXT("TOpenDialog", "カザミドリ３ %1");
// The folder of the copies made before each change.
constexpr TText BackupsFolder = KZ3_TEXT("TOpenDialog", "バックアップ");

const char* LauncherName(TLauncher launcher) {
    switch (launcher) {
    case TLauncher::Wine:
        return "Wine";
    case TLauncher::Lutris:
        return "Lutris";
    case TLauncher::LutrisFlatpak:
        return "Lutris (Flatpak)";
    case TLauncher::Bottles:
        return "Bottles";
    case TLauncher::BottlesFlatpak:
        return "Bottles (Flatpak)";
    case TLauncher::PlayOnLinux:
        return "PlayOnLinux";
    case TLauncher::Steam:
        return "Steam";
    case TLauncher::SteamFlatpak:
        return "Steam (Flatpak)";
    case TLauncher::Heroic:
        return "Heroic";
    case TLauncher::HeroicFlatpak:
        return "Heroic (Flatpak)";
    }
    return "";
}
} // namespace texts

// A prefix's name in its three parts: the launcher's, the prefix's own, the drive's.
constexpr int NamePartsRole = Qt::UserRole + 100;

// The side bar names a place by its folder's name; the places added here are known by the
// name given instead (kept as the entry's accessible text, which screen readers read too). The
// side bar's own delegate greys out a place that is gone; so does this one. A prefix's name too
// long for the bar loses the middle of its own part, not its end: " — C:" stays.
class TPlaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = item.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        if (const QStringList parts = index.data(NamePartsRole).toStringList(); parts.size() == 3) {
            // The bar lays each place out as wide as its whole name, wider than the bar itself
            // where the name is long: the room is what the bar shows of it.
            if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
                item.rect.setRight(std::min(item.rect.right(), view->viewport()->rect().right()));
            // The room the style leaves the text: its rectangle less a margin on each side.
            const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
            const int margin =
                style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            item.text = qt::ElidedPlaceName(parts[0], parts[1], parts[2], QFontMetrics(item.font),
                                            text.width() - 2 * margin);
        }
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const QString name = index.data(Qt::AccessibleTextRole).toString(); !name.isEmpty())
            option->text = name;
        // Qt's side bar keeps a place's URL at UserRole + 1 and whether it exists at + 2.
        if (const QVariant enabled = index.data(Qt::UserRole + 2);
            enabled.isValid() && !enabled.toBool())
            option->state &= ~QStyle::State_Enabled;
    }
};

// The side bar: Qt's places, then the game's save folder and the C: drive of every prefix the
// launchers' search finds, each under the name a player knows it by, and the copies once there
// are any.
void AddPlaces(QFileDialog& dialog, const QString& gameFolder) {
    QList<QUrl> urls = dialog.sidebarUrls();
    QHash<QUrl, QString> names;
    QHash<QUrl, QStringList> parts;
    const auto add = [&](const QString& folder, const QString& name) {
        const QUrl url = QUrl::fromLocalFile(folder);
        if (urls.contains(url))
            return;
        urls << url;
        names.insert(url, name);
    };
    if (!gameFolder.isEmpty() && QDir(gameFolder).exists())
        add(gameFolder, QString::fromStdString(Fill(
                            texts::GameFolder, {QFileInfo(gameFolder).fileName().toStdString()})));
    for (const TLauncherPrefix& prefix : FoundPrefixes(HomeFolder())) {
        // The game's name where the launcher gives one; else the folder's, which for Steam is
        // the game's number (a game added to Steam from elsewhere has no other).
        QString name = QString::fromStdString(prefix.Title);
        if (name.isEmpty()) {
            name = QFile::decodeName(QByteArray::fromStdString(prefix.Name));
            if (prefix.Launcher == TLauncher::Steam || prefix.Launcher == TLauncher::SteamFlatpak)
                name = QString::fromStdString(Fill(texts::SteamApp, {name.toStdString()}));
        }
        const QString folder =
            QFile::decodeName(QByteArray::fromStdString(prefix.Path + "/drive_c"));
        const std::string_view launcher = texts::LauncherName(prefix.Launcher);
        add(folder,
            QString::fromStdString(Fill(texts::PrefixDrive, {launcher, name.toStdString()})));
        // The parts before and after the prefix's own name, which a narrow side bar keeps whole.
        const std::string format = texts::PrefixDrive;
        if (const std::size_t at = format.find("%2"); at != std::string::npos)
            parts.insert(QUrl::fromLocalFile(folder),
                         {QString::fromStdString(Fill(format.substr(0, at), {launcher})), name,
                          QString::fromStdString(Fill(format.substr(at + 2), {launcher}))});
    }
    if (const QString copies = QFile::decodeName(QByteArray::fromStdString(backups::BackupRoot()));
        !copies.isEmpty() && QDir(copies).exists())
        add(copies, QString::fromUtf8(texts::BackupsFolder.Str()));
    dialog.setSidebarUrls(urls);

    auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (sidebar == nullptr || sidebar->model() == nullptr)
        return;
    QAbstractItemModel* model = sidebar->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QUrl url = index.data(Qt::UserRole + 1).toUrl();
        if (const auto name = names.constFind(url); name != names.cend()) {
            model->setData(index, *name, Qt::AccessibleTextRole);
            model->setData(index, url.toLocalFile(), Qt::ToolTipRole);
        }
        if (const auto split = parts.constFind(url); split != parts.cend())
            model->setData(index, *split, NamePartsRole);
    }
    sidebar->setItemDelegate(new TPlaceDelegate(sidebar));
    // Names too long for the bar are shortened in the middle, not scrolled to.
    sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for the names, with room left for the list.
    if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const int names = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 8;
        dialog.resize(std::max(dialog.width(), names + 560), dialog.height());
        splitter->setSizes({names, std::max(dialog.width() - names, 400)});
    }
}

// A check box under the file types shows the hidden folders (the dot folders Wine's, Steam's
// and the Flatpaks' prefixes live in), as does Ctrl+H, as in the desktops' own dialogs. It
// follows the list's context menu, which can show them too.
void AddShowHidden(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr)
        return;
    auto* check = new QCheckBox(QString::fromUtf8(texts::ShowHidden.Str()), &dialog);
    check->setObjectName(QStringLiteral("showHiddenCheck"));
    check->setChecked(dialog.filter().testFlag(QDir::Hidden));
    grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount());
    QObject::connect(check, &QCheckBox::toggled, &dialog, [&dialog](bool on) {
        dialog.setFilter(on ? dialog.filter() | QDir::Hidden : dialog.filter() & ~QDir::Hidden);
    });
    if (auto* menu = dialog.findChild<QAction*>(QStringLiteral("qt_show_hidden_action")))
        QObject::connect(menu, &QAction::toggled, check, &QCheckBox::setChecked);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), &dialog);
    QObject::connect(shortcut, &QShortcut::activated, check, &QCheckBox::toggle);
}

// The details' columns as wide as what they show, each time a folder is read: Qt's fixed widths
// cut the date short in English ("12/21/...:24 AM") and leave it no room to spare in Japanese.
// The name takes what is left; the columns can still be dragged.
void FitColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (tree == nullptr || model == nullptr)
        return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] {
        int others = 0;
        for (int column = 1; column < tree->header()->count(); ++column) {
            if (tree->isColumnHidden(column))
                continue;
            tree->resizeColumnToContents(column);
            others += tree->columnWidth(column);
        }
        // Public in every view but QTreeView, which makes it protected.
        const int name = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);
        tree->setColumnWidth(0, std::max(name, tree->viewport()->width() - others));
    });
}

// A path typed or pasted whole, also one from the home folder ("~/…", as a shell and the
// desktops' own dialogs take it): to a folder it opens the folder, to a file it is the answer.
// Qt's dialog would read such a path against the folder shown and the list's selection.
class THomeFileDialog : public QFileDialog {
public:
    THomeFileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
        setOption(QFileDialog::DontUseNativeDialog);
        // Return while the name's completions are shown only closes them; with a whole path
        // typed, it is the answer all the same.
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr)
            return;
        // Qt's dialog reads "~/…" against the folder shown and so greys out Open; a path
        // whose folder exists can be opened.
        QObject::connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
            const QString path = Expanded(text);
            if (path.startsWith(QLatin1Char('/')))
                WholePath = path;
            auto* box = findChild<QDialogButtonBox*>();
            QPushButton* open = box != nullptr ? box->button(QDialogButtonBox::Open) : nullptr;
            if (open != nullptr && path.startsWith(QLatin1Char('/')) &&
                QFileInfo(path).absoluteDir().exists())
                open->setEnabled(true);
        });
        // A path from before another folder was opened is not the one whose name is left.
        QObject::connect(this, &QFileDialog::directoryEntered, this, [this] { WholePath.clear(); });
        QObject::connect(name, &QLineEdit::returnPressed, this, [this, name] {
            QCompleter* completer = name->completer();
            if (completer != nullptr && completer->popup()->isVisible())
                QTimer::singleShot(0, this, [this] {
                    if (isVisible())
                        accept();
                });
        });
    }

    // A path from the home folder made a whole one; any other text as it is, less its blanks.
    static QString Expanded(const QString& typed) {
        const QString text = typed.trimmed();
        if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
            return QFile::decodeName(QByteArray::fromStdString(HomeFolder())) + text.mid(1);
        return text;
    }

    void accept() override {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QString text = name != nullptr ? Expanded(name->text()) : QString();
        // Several names in quotes, or none (a folder chosen in the list), are Qt's to read.
        if (text.isEmpty() || text.startsWith(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        // The completions may have cut a whole path typed or pasted down to its name.
        if (!text.startsWith(QLatin1Char('/')))
            text = WholePath.endsWith(QLatin1Char('/') + text) ? WholePath
                                                               : directory().absoluteFilePath(text);
        if (QCompleter* completer = name->completer(); completer != nullptr)
            completer->popup()->hide();
        if (QFileInfo(text).isDir()) {
            setDirectory(text);
            name->clear();
            return;
        }
        Typed = text;
        QDialog::accept();
    }

    // The whole path typed, when that was the answer.
    QString Typed;

private:
    // The last whole path the name's field held.
    QString WholePath;
};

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

QString ElidedPlaceName(const QString& head, const QString& name, const QString& tail,
                        const QFontMetrics& metrics, int width) {
    const QString whole = head + name + tail;
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const int room = width - metrics.horizontalAdvance(head + tail);
    return head + metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0)) + tail;
}

} // namespace qt

bool TOpenDialog::Execute() {
    Failure.clear();
    if (const auto scripted = TakeScriptedAnswer()) {
        if (scripted->Failure != 0) {
            // Qt's own dialog has no error codes; a scripted one is named by its number.
            char name[24];
            std::snprintf(name, sizeof name, "0x%lX", scripted->Failure);
            Failure = name;
        }
        if (!scripted->FileName)
            return false;
        FileName = *scripted->FileName;
        return true;
    }

    // Qt's file dialog keeps its history in the user's Qt settings (~/.config/QtProject.conf) when
    // it closes. The editor writes no file but the save, so those settings are pointed at a place
    // where no file can be made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));

    QWidget* owner = Owner != nullptr ? NativeWindow(*Owner) : nullptr;
    THomeFileDialog dialog(owner, QString::fromStdString(Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    // An open dialog from its constructor on (setting AcceptOpen again would rebuild its buttons),
    // but a name that does not exist yet is accepted, without an overwrite question.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Before the name filters are set, which let the hidden folders on the way to these places
    // be hidden again.
    const QDir initial(QString::fromStdString(InitialDir));
    AddPlaces(dialog, !InitialDir.empty() && initial.exists() ? initial.absolutePath() : QString());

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
    if (!FileName.empty() && last.isAbsolute() && last.dir().exists())
        dialog.setDirectory(last.absolutePath());
    else if (!InitialDir.empty() && initial.exists())
        dialog.setDirectory(initial.absolutePath());
    if (!FileName.empty())
        dialog.selectFile(last.fileName());
    AddShowHidden(dialog);
    FitColumns(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen =
        dialog.Typed.isEmpty() ? dialog.selectedFiles() : QStringList{dialog.Typed};
    if (chosen.isEmpty())
        return false;
    FileName = NativePathOf(QFileInfo(chosen.first()).absoluteFilePath()).value_or(std::string());
    return true;
}

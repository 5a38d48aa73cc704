#include "QtFonts.h"

#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct TSubstitutes {
    const char* Family;
    QStringList Faces; // in the order they are tried
};

// Not IPA P Gothic for MS P Gothic: its digits are wider than MS P Gothic's 6 pixels, and a
// ten-digit cash amount would no longer fit its field. IPA Gothic has the same 6-pixel digits.
const std::vector<TSubstitutes>& Substitutes() {
    static const std::vector<TSubstitutes> substitutes{
        {"ＭＳ Ｐゴシック",
         {QStringLiteral("MS PGothic"), QStringLiteral("IPAGothic"),
          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")}},
        {"ＭＳ ゴシック",
         {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")}},
    };
    return substitutes;
}

// Sees each font change of a widget while a form is built. A widget hears of its new font only
// after its children have heard of theirs, and some children lay out their text at once (the
// field of a combo box): so the widget whose font was set is settled from whichever of them hears
// first, before the text is laid out. Settling sets the font once more, and that change reaches
// the widget and its children at once; the change that was on its way is then out of date and
// is held back, so each widget handles one change (a combo box builds its list for each).
class TFontWatcher : public QObject {
public:
    explicit TFontWatcher(int pixels) : Pixels(pixels) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FontChange || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* owner = FontOwner(widget);
        if (owner == nullptr)
            return false;
        const std::optional<QFont> settled = Settled(owner->font());
        const auto pending = std::find(Superseded.begin(), Superseded.end(), owner);
        if (owner == widget && pending != Superseded.end()) {
            Superseded.erase(pending);
            if (!settled)
                return true;
        }
        if (!settled)
            return false;
        owner->setFont(*settled);
        if (owner != widget)
            Superseded.push_back(owner);
        return true;
    }

private:
    // The widget whose own font `widget` shows: itself, or the parent it inherits it from.
    static QWidget* FontOwner(QWidget* widget) {
        for (; widget != nullptr; widget = widget->parentWidget()) {
            if (widget->testAttribute(Qt::WA_SetFont))
                return widget;
            if (widget->isWindow())
                break;
        }
        return nullptr;
    }

    // The font that `font` is to become, when it is not that already.
    std::optional<QFont> Settled(QFont font) {
        bool changed = false;
        const QString family = DrawingFamily(font.family());
        if (family != font.family()) {
            font.setFamily(family);
            changed = true;
        }
        // Already that high (9 points on a 96-dpi screen): setting it again only costs start-up.
        // The request is compared first, so a face that cannot be had at that height is set once.
        if (font.pixelSize() != Pixels && QFontInfo(font).pixelSize() != Pixels) {
            font.setPixelSize(Pixels);
            changed = true;
        }
        if (!changed)
            return std::nullopt;
        return font;
    }

    QString DrawingFamily(const QString& family) {
        for (const auto& [named, drawing] : Resolved) {
            if (named == family)
                return drawing;
        }
        QString drawing = family;
        if (!Installed(family)) {
            for (const QString& face : FacesFor(family)) {
                if (Installed(face)) {
                    drawing = face;
                    break;
                }
            }
        }
        Resolved.emplace_back(family, drawing);
        return drawing;
    }

    // Ours as written; Qt keeps the names in lower case.
    static QStringList FacesFor(const QString& family) {
        for (const TSubstitutes& entry : Substitutes()) {
            if (family == QString::fromUtf8(entry.Family))
                return entry.Faces;
        }
        return QFont::substitutes(family);
    }

    // Looks at this one family only: listing them all would read every installed font's styles.
    static bool Installed(const QString& family) {
        return !QFontDatabase::styles(family).isEmpty();
    }

    const int Pixels;
    std::vector<std::pair<QString, QString>> Resolved; // a form names few families
    std::vector<const QWidget*> Superseded;
};

} // namespace

namespace {

// Written in ASCII: without a Japanese face, Japanese would be boxes here too.
constexpr char NoJapaneseFace[] =
    "No Japanese font was found, so the window's Japanese texts are drawn as boxes.\n"
    "Install a Japanese font, for example IPA Gothic, and start the editor again:\n"
    "  sudo apt install fonts-ipafont-gothic    (Debian, Ubuntu)\n"
    "  sudo dnf install ipa-gothic-fonts        (Fedora)\n"
    "  sudo pacman -S otf-ipafont               (Arch)\n";

bool HasJapaneseFace() {
    for (const TSubstitutes& entry : Substitutes()) {
        for (const QString& face : entry.Faces) {
            if (!QFontDatabase::styles(face).isEmpty())
                return true;
        }
    }
    // The Linux archive's own, for systems with none.
    const QString bundled =
        QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/ipag.ttf");
    if (QFile::exists(bundled) && QFontDatabase::addApplicationFont(bundled) >= 0)
        return true;
    // Any other: Qt falls back to it for the glyphs the named faces lack. Listing the families
    // reads every installed font's styles, so this comes last.
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

} // namespace

void InstallFontSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const TSubstitutes& entry : Substitutes())
        QFont::insertSubstitutions(QString::fromUtf8(entry.Family), entry.Faces);
    if (!HasJapaneseFace()) {
        std::fprintf(stderr, "kz3editor: %s", NoJapaneseFace);
        // Once the loop runs, after the window is shown.
        QTimer::singleShot(0, [] {
            MessageBoxA(nullptr, NoJapaneseFace, "Kazamidori 3 Save Editor",
                        MB_OK | MB_ICONWARNING);
        });
    }
}

namespace {

// The characters of `text` that no face has, as Qt lays it out in `font`, and the family of the
// face that draws its first character.
std::pair<int, QString> Boxes(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    int boxes = 0;
    QString family;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        // With no face at all, Qt draws every character as a box, from a font that has no tables
        // (and no name to ask for). A face draws a character it lacks as its glyph 0.
        const QRawFont face = run.rawFont();
        if (!face.isValid() || face.fontTable("head").isEmpty()) {
            boxes += static_cast<int>(glyphs.size());
            continue;
        }
        if (family.isEmpty())
            family = face.familyName();
        boxes += static_cast<int>(std::count(glyphs.cbegin(), glyphs.cend(), quint32(0)));
    }
    return {boxes, family};
}

void Report(const QString& where, const QString& text, const QFont& font) {
    if (text.trimmed().isEmpty())
        return;
    const auto [boxes, family] = Boxes(text, font);
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("%s\t%s\t%s\t%d\n", qPrintable(where), line.toUtf8().constData(),
                family.toUtf8().constData(), boxes);
}

} // namespace

void ReportDrawnTexts() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        Report(QStringLiteral("title"), window->windowTitle(), QApplication::font("QWidget"));
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (!widget->isVisibleTo(window))
                continue;
            const QString name = widget->objectName();
            if (const auto* label = qobject_cast<QLabel*>(widget))
                Report(name, label->text(), label->font());
            else if (const auto* button = qobject_cast<QAbstractButton*>(widget))
                Report(name, button->text(), button->font());
            else if (const auto* edit = qobject_cast<QLineEdit*>(widget))
                Report(name, edit->text(), edit->font());
            if (const auto* combo = qobject_cast<QComboBox*>(widget)) {
                for (int i = 0; i < combo->count(); ++i)
                    Report(name, combo->itemText(i), combo->font());
            } else if (const auto* tree = qobject_cast<QTreeWidget*>(widget)) {
                const QTreeWidgetItem* header = tree->headerItem();
                for (int column = 0; header != nullptr && column < header->columnCount(); ++column)
                    Report(name, header->text(column), tree->header()->font());
            }
        }
    }
    const struct {
        const char* Context;
        const char* Text;
    } qtTexts[] = {
        {"QFileDialog", "Look in:"}, {"QFileDialog", "File &name:"}, {"QPlatformTheme", "Cancel"}};
    for (const auto& text : qtTexts)
        Report(QStringLiteral("qt"), QCoreApplication::translate(text.Context, text.Text),
               QApplication::font("QWidget"));
    std::fflush(stdout);
}

TFormFonts::TFormFonts(int pixels) : Watcher(std::make_unique<TFontWatcher>(pixels)) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(Watcher.get());
}

TFormFonts::~TFormFonts() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(Watcher.get());
}

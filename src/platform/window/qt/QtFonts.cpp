#include "QtFonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <QWidget>
#include <algorithm>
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

void InstallFontSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const TSubstitutes& entry : Substitutes())
        QFont::insertSubstitutions(QString::fromUtf8(entry.Family), entry.Faces);
}

TFormFonts::TFormFonts(int pixels) : Watcher(std::make_unique<TFontWatcher>(pixels)) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(Watcher.get());
}

TFormFonts::~TFormFonts() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(Watcher.get());
}

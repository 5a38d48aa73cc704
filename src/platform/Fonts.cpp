#include "Fonts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QStringList>
#include <QWidget>

namespace {

struct TSubstitutes {
    const char* Family;
    QStringList Faces; // in the order they are tried
};

// Not IPA P Gothic for MS P Gothic: its digits are wider than MS P Gothic's 6 pixels, and a
// ten-digit cash amount would no longer fit its field. IPA Gothic has the same 6-pixel digits.
const TSubstitutes& SubstitutesOf(int which) {
    static const TSubstitutes substitutes[] = {
        {"ＭＳ Ｐゴシック",
         {QStringLiteral("MS PGothic"), QStringLiteral("IPAGothic"),
          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")}},
        {"ＭＳ ゴシック",
         {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")}},
    };
    return substitutes[which];
}
constexpr int SubstitutedFamilies = 2;

} // namespace

void InstallFontSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int i = 0; i < SubstitutedFamilies; ++i) {
        const TSubstitutes& entry = SubstitutesOf(i);
        QFont::insertSubstitutions(QString::fromUtf8(entry.Family), entry.Faces);
    }
}

namespace {

// Sees each font change of a widget while a form is built. A widget hears of its new font only
// after its children have heard of theirs, and some children lay out their text at once (the
// field of a combo box): so the widget whose font was set is settled from whichever of them hears
// first, before the text is laid out.
class TFontWatcher : public QObject {
public:
    explicit TFontWatcher(int pixels) : Pixels(pixels) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FontChange || !watched->isWidgetType())
            return false;
        for (auto* widget = static_cast<QWidget*>(watched); widget != nullptr;
             widget = widget->parentWidget()) {
            if (widget->testAttribute(Qt::WA_SetFont)) {
                Settle(widget);
                break;
            }
            if (widget->isWindow())
                break;
        }
        return false;
    }

private:
    // A font set on the widget itself; the widgets that inherit it follow.
    void Settle(QWidget* widget) {
        QFont font = widget->font();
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
        // Comes back here once more, and then finds nothing left to do.
        if (changed)
            widget->setFont(font);
    }

    QString DrawingFamily(const QString& family) {
        const auto known = Resolved.constFind(family);
        if (known != Resolved.constEnd())
            return *known;
        QString drawing = family;
        if (!Installed(family)) {
            for (const QString& face : FacesFor(family)) {
                if (Installed(face)) {
                    drawing = face;
                    break;
                }
            }
        }
        Resolved.insert(family, drawing);
        return drawing;
    }

    // Ours as written; Qt keeps the names in lower case.
    static QStringList FacesFor(const QString& family) {
        for (int i = 0; i < SubstitutedFamilies; ++i) {
            if (family == QString::fromUtf8(SubstitutesOf(i).Family))
                return SubstitutesOf(i).Faces;
        }
        return QFont::substitutes(family);
    }

    // Looks at this one family only: listing them all would read every installed font's styles.
    static bool Installed(const QString& family) {
        return !QFontDatabase::styles(family).isEmpty();
    }

    const int Pixels;
    QHash<QString, QString> Resolved;
};

} // namespace

TFormFonts::TFormFonts(int pixels) : Watcher(std::make_unique<TFontWatcher>(pixels)) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(Watcher.get());
}

TFormFonts::~TFormFonts() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(Watcher.get());
}

#include "Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <QWidget>

void InstallFontSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Not IPA P Gothic: its digits are wider than MS P Gothic's 6 pixels, and a ten-digit cash
    // amount would no longer fit its field. IPA Gothic has the same 6-pixel digits.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans Mono CJK JP"),
                                QStringLiteral("VL Gothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans Mono CJK JP"),
                                QStringLiteral("VL Gothic")});
}

void UsePixelFonts(QWidget* root, int pixels) {
    auto apply = [pixels](QWidget* widget) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            return;
        QFont font = widget->font();
        // Already that high (9 points on a 96-dpi screen): setting it again only costs start-up.
        if (QFontInfo(font).pixelSize() == pixels)
            return;
        font.setPixelSize(pixels);
        widget->setFont(font);
    };
    apply(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        apply(child);
}

/*
 * Checks that fonts set while a TFormFonts is alive end up as the face that draws them, at the
 * pixel height given to it. The substitutes are installed first, then each case builds a small
 * widget tree inside the object's scope and examines it after the scope has ended. A font set
 * later must stay as it was asked for.
 */
#include "QtFonts.h"

#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

QFont Named(const char* family, int points) {
    QFont font;
    font.setFamilies({QString::fromUtf8(family)});
    font.setPointSize(points);
    return font;
}

TEST(FormFontsTest, EachFontSetIsTheFaceThatDrawsItAtTheFormsHeight) {
    InstallFontSubstitutes();
    const struct {
        const char* Family;
        int Points;
        const char* Drawn;
    } cases[] = {
        {"ＭＳ ゴシック", 9, "IPAGothic"}, // missing: IPA Gothic stands in
        {"ＭＳ Ｐゴシック", 9, "IPAGothic"},     {"IPAPGothic", 9, "IPAPGothic"}, // installed: kept
        {"No Such Face 7", 9, "No Such Face 7"}, // nothing stands in: left to Qt
        {"ＭＳ ゴシック", 20, "IPAGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Family);
        QWidget window;
        QLabel* label = nullptr;
        QLabel* inheriting = nullptr;
        QComboBox* combo = nullptr;
        {
            // The widgets belong to window and their pointers are declared outside this block, so
            // they outlive fonts and can be checked once it is gone. The 12 overrides the point
            // size: both the 9 and the 20 point cases must measure 12 pixels.
            const TFormFonts fonts(12);
            window.setFont(Named(c.Family, c.Points));
            label = new QLabel(QStringLiteral("情報"), &window);
            label->setFont(Named(c.Family, c.Points));
            inheriting = new QLabel(QStringLiteral("資金"), &window);
            combo = new QComboBox(&window);
            combo->setEditable(true);
            combo->setFont(Named(c.Family, c.Points));
        }
        const QWidget* widgets[] = {&window, label, inheriting, combo, combo->lineEdit()};
        for (const QWidget* widget : widgets) {
            EXPECT_EQ(widget->font().family(), QString::fromUtf8(c.Drawn));
            EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), 12);
        }
        // Qt sets WA_SetFont on a widget given a font of its own.
        EXPECT_FALSE(inheriting->testAttribute(Qt::WA_SetFont)) << "still follows its parent";
        EXPECT_FALSE(combo->lineEdit()->testAttribute(Qt::WA_SetFont));

        // Once the form is built, fonts are left as they are set.
        label->setFont(Named("ＭＳ ゴシック", 20));
        EXPECT_EQ(label->font().family(), QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(label->font().pointSize(), 20);
    }
}

} // namespace

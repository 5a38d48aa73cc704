// How the window looks: the faces that draw it and its icon.

#include "EditorFixture.h"
#include "Unit1Resource.h"

#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QLoggingCategory>
#include <QWidget>

namespace {

using TLookTest = TEditorTest;

QImage Rendered(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Puts on every widget of `window` the font that the form itself names for it, as the window was
// drawn before its fonts were settled while it was built: Qt then finds the face on its own.
void UseTheFormsNamedFonts(QWidget* window) {
    QWidget named;
    Unit1Resource().Setup(&named);
    window->setFont(named.font());
    for (QWidget* source : named.findChildren<QWidget*>()) {
        if (!source->testAttribute(Qt::WA_SetFont))
            continue;
        auto* target = window->findChild<QWidget*>(source->objectName());
        ASSERT_NE(target, nullptr) << source->objectName().toStdString();
        ASSERT_EQ(QFontInfo(source->font()).pixelSize(), 12) << "drawn at the form's height";
        target->setFont(source->font());
    }
}

TEST_F(TLookTest, TheWindowLooksAsWithTheFacesTheFormNames) {
    StartEditor();
    Choose(PutSave(TSaveBuilder()
                       .Date(5, 4, 1)
                       .Name("\x83\x4A\x83\x55\x83\x7E\x83\x68\x83\x8A Kz3") // カザミドリ Kz3
                       .Funds(2100000000)
                       .Holding(0, 1234)
                       .Loan(0, 5000, 1996, 3, 31)
                       .Rate(0, 7)
                       .Loan(1, 2000000000, 1999, 12, 1)
                       .Rate(1, 12)
                       .Bytes));
    ASSERT_TRUE(Boxes->Calls.empty());
    const QImage settled = Rendered(qt::Widget(*Window));

    UseTheFormsNamedFonts(qt::Widget(*Window));
    const QImage named = Rendered(qt::Widget(*Window));
    ASSERT_EQ(settled.size(), QSize(441, 297));
    EXPECT_TRUE(settled == named) << "the settled faces draw the window differently";

    // The comparison sees a face that is only close: IPA P Gothic for the date and name.
    QFont proportional = qt::Widget(*Window->Label2)->font();
    proportional.setFamily(QStringLiteral("IPAPGothic"));
    qt::Widget(*Window->Label2)->setFont(proportional);
    EXPECT_FALSE(Rendered(qt::Widget(*Window)) == named);
}

TEST_F(TLookTest, TheIconIsTheRenderOfEachSize) {
    StartEditor();
    const QIcon icon = qt::Widget(*Window)->windowIcon();
    QList<QSize> sizes;
    for (const int size : {KZ3_ICON_SIZES}) {
        SCOPED_TRACE(size);
        sizes << QSize(size, size);
        const QString path = QStringLiteral(KZ3_ICON_DIR "/%1x%1/apps/kz3editor.png").arg(size);
        const QImage drawn(path, "PNG");
        ASSERT_EQ(drawn.size(), QSize(size, size)) << path.toStdString();
        // Premultiplied on both sides: the window's pixels are kept so.
        const QImage shown = icon.pixmap(QSize(size, size), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(shown == drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_EQ(icon.availableSizes(), sizes);
}

} // namespace

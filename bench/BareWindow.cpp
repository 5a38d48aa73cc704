// The editor's window in plain Qt, a program of its own that links only Qt: the same kinds and
// numbers of widgets at the same places, with the same texts in the same 12-pixel faces and the
// same icon, made the same way from the pixels compiled in. kz3_startup_timer starts it
// beside the editor, so that what differs is only the editor's own machinery and code (the form,
// its stand-ins, the launchers' search, the work areas) and what it costs to load and link them.

#include "FirstPaint.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <limits>

#include "kz3editor_icons.h"

int main(int argc, char** argv) {
    firstpaint::TFirstPaint firstPaint(firstpaint::MonotonicNs());
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("カザミドリ３ Editor"));
    window.setFixedSize(441, 297);
    QIcon icon;
    for (const auto& drawn : kz3editor_icons)
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(drawn.Pixels), drawn.Size,
                                      drawn.Size, QImage::Format_ARGB32_Premultiplied)));
    window.setWindowIcon(icon);
    QFont face(QStringLiteral("IPAGothic"));
    face.setPixelSize(12);
    window.setFont(face);

    const struct {
        int X, Y, Width;
        const char* Text;
    } labels[] = {{16, 20, 24, "情報"},     {64, 20, 186, "---年--月--日：－－－－－－－－"},
                  {16, 68, 24, "資金"},     {16, 116, 24, "銘柄"},
                  {16, 148, 24, "株数"},    {16, 196, 24, "借金"},
                  {160, 68, 48, "× 10 円"}, {160, 148, 48, "× 10 株"}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.Text), &window);
        label->move(l.X, l.Y);
        label->adjustSize();
    }

    for (const int y : {48, 96, 176}) {
        auto* bevel = new QFrame(&window);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        bevel->setGeometry(8, y, 425, 2);
    }

    const struct {
        int X, Y;
        const char* Text;
    } buttons[] = {{272, 16, "選択"},      {352, 16, "終了"},      {272, 64, "210億円"},
                   {352, 64, "資金調達"},  {272, 112, "99,990株"}, {352, 112, "株式購入"},
                   {352, 192, "借金免除"}, {352, 256, "元に戻す"}};
    for (const auto& b : buttons)
        (new QPushButton(QString::fromUtf8(b.Text), &window))->setGeometry(b.X, b.Y, 73, 21);
    // The undo button starts disabled, as the editor's does.
    window.findChildren<QPushButton*>().last()->setEnabled(false);

    auto* funds = new QSpinBox(&window);
    funds->setRange(0, std::numeric_limits<int>::max());
    funds->setGeometry(64, 64, 89, 21);
    auto* shares = new QSpinBox(&window);
    shares->setRange(0, 32767);
    shares->setGeometry(64, 144, 89, 21);

    auto* stocks = new QComboBox(&window);
    stocks->setEditable(true);
    stocks->setInsertPolicy(QComboBox::NoInsert);
    // Their widths are measured for the combo box's size, so the names are the form's own.
    stocks->addItems(
        QString::fromUtf8(
            "四菱商事 住玉金属 小林組 赤紅 阪神製鉄 嘉島建設 日商岩山 山鉄 林ビル 加藤忠 "
            "神部製鉄 大勢建設 宇田興産 松上電気 藤不動産 古川電気 東柴 呉田化学 ＡＤＫ "
            "トヨ自工 関東ガス ＮＴＤ 京ネラ 大阪電力 弁天堂 伝通 日本電機 ＥＳＫ 不二通 "
            "サニー 左川急便 全日航 森長製菓 味の末 蛇の口 日木石油 [全銘柄]")
            .split(u' '));
    stocks->setGeometry(64, 112, 89, 20);

    auto* loans = new QTreeWidget(&window);
    loans->setRootIsDecorated(false);
    loans->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("返済日"),
                            QStringLiteral("利率"), QStringLiteral("返済額")});
    loans->setGeometry(64, 192, 265, 85);

    firstPaint.Built();
    window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}

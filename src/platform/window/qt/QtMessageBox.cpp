// The real box on Qt: a QMessageBox with the style's buttons and icon.

#include "NativeMessageBox.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

std::vector<QPointer<QMessageBox>>& OpenBoxes() {
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int ShowNativeMessageBox(const TMessageBoxCall& call) {
    const unsigned style = call.Style;
    QMessageBox box(IconOf(style), QString::fromStdString(call.Title),
                    QString::fromStdString(call.Text), QMessageBox::NoButton, nullptr);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    if ((style & 0x0F) == MB_OKCANCEL) {
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setEscapeButton(ok);
    }
    // Not modal: the window behind it stays usable, as on the original platform.
    box.setWindowModality(Qt::NonModal);

    OpenBoxes().emplace_back(&box);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    // Returns at once when the application is already quitting; the box then answers Cancel.
    loop.exec();
    box.hide();
    auto& boxes = OpenBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), &box), boxes.end());

    return box.clickedButton() == ok ? IDOK : IDCANCEL;
}

void CloseAllMessageBoxes() {
    // Copied: closing a box ends its loop, which removes it from the list.
    const auto boxes = OpenBoxes();
    for (const auto& box : boxes)
        if (box)
            box->reject();
}

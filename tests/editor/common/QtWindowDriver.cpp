// The window driver over Qt: QTest's mouse and keys on the widgets behind the neutral controls.

#include "QtWindowDriver.h"

#include "QtForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <cstdlib>

namespace driver {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QTreeWidgetItem* RowOf(QTreeWidget* list, const QString& caption) {
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(0) == caption)
            return list->topLevelItem(row);
    return nullptr;
}

} // namespace

bool Show(TForm& form) {
    QWidget* window = qt::Widget(form);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QApplication::setActiveWindow(window);
    return true;
}

void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void Click(const TButton& button) {
    Click(qt::Widget(button));
}

void TypeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    auto* edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

void TypeInto(const TCSpinEdit& field, std::string_view text) {
    TypeInto(qt::Widget(field), FromUtf8(text));
}

void TypeInto(QComboBox* combo, const QString& text) {
    QLineEdit* edit = combo->lineEdit();
    combo->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // QTest's own typing knows only Latin-1: each character as an input method commits it.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TypeInto(const TComboBox& combo, std::string_view text) {
    TypeInto(qt::Widget(combo), FromUtf8(text));
}

bool Pick(QComboBox* combo, int index) {
    combo->setFocus(Qt::TabFocusReason);
    QWidget* focused = QApplication::focusWidget();
    if (focused != combo && focused != combo->lineEdit())
        return false;
    for (int guard = 0; guard < 80 && combo->currentIndex() != index; ++guard)
        QTest::keyClick(focused, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex() == index;
}

bool Pick(const TComboBox& combo, int index) {
    return Pick(qt::Widget(combo), index);
}

bool SelectRow(QTreeWidget* list, const QString& caption) {
    QTreeWidgetItem* item = RowOf(list, caption);
    if (item == nullptr)
        return false;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}

bool SelectRow(const TListView& list, std::string_view caption) {
    return SelectRow(qt::Widget(list), FromUtf8(caption));
}

bool DoubleClickRow(QTreeWidget* list, const QString& caption) {
    QTreeWidgetItem* item = RowOf(list, caption);
    if (item == nullptr)
        return false;
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    // As the mouse gives it: a press and release, then the second press as the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

bool DoubleClickRow(const TListView& list, std::string_view caption) {
    return DoubleClickRow(qt::Widget(list), FromUtf8(caption));
}

void PressCtrlZ(QWidget* window) {
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
}

void PressCtrlZ(const TForm& form) {
    PressCtrlZ(qt::Widget(form));
}

void CloseByTitleBar(const TForm& form) {
    qt::Widget(form)->windowHandle()->close();
}

void ProcessEvents() {
    QApplication::processEvents();
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

void UseScratchRegistry(const std::filesystem::path& folder) {
    ::setenv("WINEPREFIX", folder.c_str(), 1);
}

} // namespace driver

#include "QtComboBox.h"

#include "ComboText.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace qt {

TQtComboBox::TQtComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The default completer fills in the rest of a matching entry while the user types; the field
    // must hold exactly what was typed.
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    // Each entry is one line in the box's own face, so the list need not measure them one by
    // one.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);

    connect(this, &QComboBox::activated, this, &TQtComboBox::OnChange);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TQtComboBox::TextTyped);
}

void TQtComboBox::TextTyped(const QString& text) {
    const int match = ExactEntry(
        count(), [this](int i) { return itemText(i); }, text);
    if (match != currentIndex()) {
        QLineEdit* edit = lineEdit();
        const int cursor = edit->cursorPosition();
        {
            // Moving the index rewrites the field (to the entry's text, or empty for -1); the
            // user's text and cursor come back, and nobody hears of the detour.
            const QSignalBlocker blocker(this);
            setCurrentIndex(match);
            if (edit->text() != text)
                edit->setText(text);
            edit->setCursorPosition(cursor);
        }
    }
    emit OnChange();
}

void TQtComboBox::wheelEvent(QWheelEvent* event) {
    // Scrolling over the window must not pick another stock, and with it another share count.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

namespace {

bool Bind(QWidget* widget, std::string_view signal, QObject* form,
          const std::function<void()>& handler) {
    if (signal != "OnChange")
        return false;
    QObject::connect(static_cast<TQtComboBox*>(widget), &TQtComboBox::OnChange, form, handler);
    return true;
}

// Added after the setup has set the box's face, so that the entries are laid out once, not again
// at the change of font.
void TakeRow(QWidget* widget, const form::TRow& row) {
    auto* box = static_cast<TQtComboBox*>(widget);
    for (const char* item : row.Items)
        box->addItem(QString::fromUtf8(item));
}

} // namespace

const TControlKind ComboBoxKind{"TComboBox", &MakeOver<::TComboBox>, &Bind, &TakeRow};

} // namespace qt

int TComboBox::ItemIndex() const {
    return qt::Widget(*this)->currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    qt::Widget(*this)->setCurrentIndex(index);
}

int TComboBox::Count() const {
    return qt::Widget(*this)->count();
}

std::string TComboBox::Item(int index) const {
    return qt::Widget(*this)->itemText(index).toStdString();
}

std::string TComboBox::Text() const {
    return qt::Widget(*this)->currentText().toStdString();
}

#include "QtControls.h"

#include "ComboText.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace qt {

TQtLabel::TQtLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void TQtLabel::SetCaption(const QString& caption) {
    setText(caption);
    // A child keeps its top-left corner through adjustSize; only the size follows the text.
    adjustSize();
}

TQtComboBox::TQtComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The default completer fills in the rest of a matching entry while the user types; the field
    // must hold exactly what was typed.
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    // Each entry is one line in the box's own face, so the list need not measure them one by
    // one: it lays them out again at every font change, and the form sets the font after its
    // entries (the stock names, 37 of them), which cost start-up 5 M instructions.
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

TQtListView::TQtListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    // The header shows by default; showing it again here only costs start-up, laying it out
    // before the form has set its font.
    header()->setSectionsMovable(false);

    KeepSelectionVisible();
}

// The chosen loan stays marked while the user works elsewhere on the form, in the colours of the
// palette in use: set again whenever the desktop's palette changes.
void TQtListView::KeepSelectionVisible() {
    QPalette colours = palette();
    bool same = true;
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        same = same &&
               colours.color(QPalette::Inactive, role) == colours.color(QPalette::Active, role);
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    // Also what ends the round that the change below sets off.
    if (!same)
        setPalette(colours);
}

void TQtListView::changeEvent(QEvent* event) {
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        KeepSelectionVisible();
}

void TQtListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not passed on: the tree would expand or start editing. The handler reads the selection,
    // which the first click has set; a double click that arrives without one selects like it.
    const QModelIndex under = indexAt(event->position().toPoint());
    if (under.isValid() && !selectionModel()->isSelected(under))
        mousePressEvent(event);
    event->accept();
    emit OnDblClick();
}

} // namespace qt

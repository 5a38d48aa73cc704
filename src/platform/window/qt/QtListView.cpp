#include "QtListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidgetItem>

namespace qt {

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

namespace {

bool Bind(QWidget* widget, std::string_view signal, QObject* form,
          const std::function<void()>& handler) {
    if (signal != "OnDblClick")
        return false;
    QObject::connect(static_cast<TQtListView*>(widget), &TQtListView::OnDblClick, form, handler);
    return true;
}

} // namespace

const TControlKind ListViewKind{"TListView", &MakeOver<::TListView>, &Bind};

} // namespace qt

void TListView::Clear() {
    qt::Widget(*this)->clear();
}

int TListView::AddRow(std::string_view caption, const TSubItems& subItems) {
    qt::TQtListView* list = qt::Widget(*this);
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    const QTreeWidgetItem* headings = list->headerItem();
    for (int column = 1; column <= SubItemCount; ++column) {
        row->setText(column,
                     QString::fromStdString(subItems[static_cast<std::size_t>(column - 1)]));
        // Each cell as its column's heading is aligned in the form file.
        row->setTextAlignment(column, Qt::Alignment(headings->textAlignment(column)));
    }
    return list->indexOfTopLevelItem(row);
}

int TListView::RowCount() const {
    return qt::Widget(*this)->topLevelItemCount();
}

std::string TListView::Caption(int row) const {
    const QTreeWidgetItem* item = qt::Widget(*this)->topLevelItem(row);
    return item == nullptr ? std::string() : item->text(0).toStdString();
}

std::string TListView::SubItem(int row, int column) const {
    const QTreeWidgetItem* item = qt::Widget(*this)->topLevelItem(row);
    if (item == nullptr || column < 1 || column > SubItemCount)
        return {};
    return item->text(column).toStdString();
}

int TListView::Selected() const {
    const qt::TQtListView* list = qt::Widget(*this);
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void TListView::SetColumnWidth(int column, int width) {
    qt::TQtListView* list = qt::Widget(*this);
    QHeaderView* header = list->header();
    // The key column is hidden by a width of 0, which the header allows only when told.
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    if (column == 0)
        header->setSectionResizeMode(0, QHeaderView::Fixed);
    list->setColumnWidth(column, width);
}

int TListView::ColumnWidth(int column) const {
    return qt::Widget(*this)->columnWidth(column);
}

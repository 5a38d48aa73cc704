// Forms on Qt: the window uic's setup fills, the neutral controls over its widgets, and the
// bindings of the form file's connections.

#include "QtForm.h"

#include "MessageBox.h"
#include "QtColours.h"
#include "QtFonts.h"
#include "QtOpenDialog.h"
#include "QtProgramIcon.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidgetItem>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

TNativeControl* Handle(QWidget* widget) {
    return reinterpret_cast<TNativeControl*>(widget);
}

// The one local file a drop carries, as the file system's bytes; empty for anything else
// (several, a folder, a web address). The bytes come from the address's own percent-encoding, so
// a name that is not UTF-8 is not decoded into another one.
std::string DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QUrl& url = urls.first();
    std::string path;
    if (url.host().isEmpty() || url.host() == QLatin1String("localhost"))
        path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    else
        path = QFile::encodeName(url.toLocalFile()).toStdString();
    std::error_code error;
    if (path.empty() || std::filesystem::is_directory(path, error))
        return {};
    return path;
}

} // namespace

TNativeForm::TNativeForm(const TFormResource& resource) : QWidget(nullptr) {
    InstallFontSubstitutes();
    {
        // The labels measure their captions inside the setup: the fonts must be settled by then.
        const TFormFonts fonts(12);
        resource.Setup(this);
    }
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The form's size is its client area, fixed: the controls sit at pixel positions.
    setFixedSize(size());
    FollowPalette();

    // A file dropped anywhere on the window is the window's; the fields' own edits would take it
    // as text.
    setAcceptDrops(true);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setAcceptDrops(false);

    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void TNativeForm::FollowPalette() {
    for (QLabel* label : findChildren<QLabel*>())
        ::FollowPalette(label);
}

void TNativeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (Centred)
        return;
    Centred = true;
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TNativeForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (Closed)
        return;
    Closed = true;
    if (OnClose)
        OnClose();
    // The boxes have no owner, so nothing else ends them: a question left waiting answers Cancel
    // and its command stops before it reaches what the close released.
    CloseAllMessageBoxes();
}

void TNativeForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void TNativeForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TNativeForm::dropEvent(QDropEvent* event) {
    const std::string path = DroppedFile(event->mimeData());
    if (path.empty())
        return;
    event->acceptProposedAction();
    if (OnDropFile != nullptr && *OnDropFile)
        (*OnDropFile)(path);
}

QWidget* NativeWindow(const TForm& form) {
    return form.NativeForm();
}

namespace qt {

QWidget* Widget(const TControl& control) {
    return reinterpret_cast<QWidget*>(control.NativeControl());
}

} // namespace qt

// The form

namespace {

std::unique_ptr<TControl> Wrap(QWidget* widget) {
    // Labels and lists are frames too: the more particular kinds come first.
    if (qobject_cast<qt::TQtLabel*>(widget) != nullptr)
        return std::make_unique<TLabel>(Handle(widget));
    if (qobject_cast<qt::TQtCSpinEdit*>(widget) != nullptr)
        return std::make_unique<TCSpinEdit>(Handle(widget));
    if (qobject_cast<qt::TQtComboBox*>(widget) != nullptr)
        return std::make_unique<TComboBox>(Handle(widget));
    if (qobject_cast<qt::TQtListView*>(widget) != nullptr)
        return std::make_unique<TListView>(Handle(widget));
    if (qobject_cast<QPushButton*>(widget) != nullptr)
        return std::make_unique<TButton>(Handle(widget));
    if (qobject_cast<QFrame*>(widget) != nullptr)
        return std::make_unique<TBevel>(Handle(widget));
    return nullptr;
}

} // namespace

void TForm::TNativeFormDeleter::operator()(TNativeForm* form) const {
    delete form;
}

TForm::TForm(const TFormResource& resource) : Native(new TNativeForm(resource)) {
    TNativeForm& window = *Native;
    window.Connections = resource.Connections;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = child->objectName().toStdString();
        if (name.empty())
            continue;
        if (const auto* dialog = qobject_cast<qt::TQtOpenDialog*>(child)) {
            auto component = std::make_unique<TOpenDialog>();
            component->Title = dialog->Title.toStdString();
            component->Filter = dialog->Filter.toStdString();
            component->Owner = this;
            window.Dialogs.emplace(name, std::move(component));
        } else if (auto control = Wrap(child)) {
            window.Controls.emplace(name, std::move(control));
        }
    }
    window.OnDropFile = &OnDropFile;
}

TForm::~TForm() {
    // Closed without a close (a test, an error at start-up): nothing runs any more.
    Native->OnDropFile = nullptr;
    Native->OnClose = nullptr;
}

std::string TForm::Caption() const {
    return Native->windowTitle().toStdString();
}

void TForm::SetCaption(std::string_view caption) {
    Native->setWindowTitle(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TForm::Show() {
    Native->show();
}

void TForm::Close() {
    Native->close();
}

bool TForm::Closed() const {
    return Native->Closed;
}

TControl* TForm::FindControl(std::string_view name) const {
    const auto at = Native->Controls.find(name);
    return at == Native->Controls.end() ? nullptr : at->second.get();
}

TOpenDialog* TForm::FindDialog(std::string_view name) const {
    const auto at = Native->Dialogs.find(name);
    return at == Native->Dialogs.end() ? nullptr : at->second.get();
}

void TForm::Bind(const THandlers& handlers) {
    TNativeForm& window = *Native;
    const std::string formName = window.objectName().toStdString();
    std::string unbound;
    for (const form::TConnection& connection : window.Connections) {
        const std::string_view sender = connection.Sender;
        const std::string_view signal = connection.Signal;
        const auto handler = handlers.find(std::string_view(connection.Handler));
        bool bound = false;
        if (handler != handlers.end()) {
            const std::function<void()> call = handler->second;
            QObject* from = sender == formName
                                ? static_cast<QObject*>(&window)
                                : window.findChild<QWidget*>(QString::fromUtf8(connection.Sender),
                                                             Qt::FindDirectChildrenOnly);
            if (from == &window && signal == "OnClose") {
                window.OnClose = call;
                bound = true;
            } else if (auto* button = qobject_cast<QAbstractButton*>(from);
                       button != nullptr && signal == "clicked") {
                QObject::connect(button, &QAbstractButton::clicked, &window, [call] { call(); });
                bound = true;
            } else if (auto* combo = qobject_cast<qt::TQtComboBox*>(from);
                       combo != nullptr && signal == "OnChange") {
                QObject::connect(combo, &qt::TQtComboBox::OnChange, &window, call);
                bound = true;
            } else if (auto* list = qobject_cast<qt::TQtListView*>(from);
                       list != nullptr && signal == "OnDblClick") {
                QObject::connect(list, &qt::TQtListView::OnDblClick, &window, call);
                bound = true;
            }
        }
        if (!bound)
            unbound += std::string(unbound.empty() ? "" : ", ") + connection.Sender + "." +
                       connection.Signal + " -> " + connection.Handler;
    }
    if (!unbound.empty())
        throw std::logic_error("the form's connections cannot be bound: " + unbound);
}

// The controls

bool TControl::Enabled() const {
    return qt::Widget(*this)->isEnabled();
}

void TControl::SetEnabled(bool enabled) {
    qt::Widget(*this)->setEnabled(enabled);
}

bool TControl::Focused() const {
    return qt::Widget(*this)->hasFocus();
}

void TControl::SetFocus() {
    qt::Widget(*this)->setFocus();
}

std::string TLabel::Caption() const {
    return qt::Widget(*this)->text().toStdString();
}

void TLabel::SetCaption(std::string_view caption) {
    qt::Widget(*this)->SetCaption(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TLabel::SetFocusControl(TControl& control) {
    qt::TQtLabel* label = qt::Widget(*this);
    QWidget* field = qt::Widget(control);
    label->setBuddy(field);
    field->setAccessibleName(label->text());
}

std::string TButton::Caption() const {
    return qt::Widget(*this)->text().toStdString();
}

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

int TCSpinEdit::Value() {
    return qt::Widget(*this)->Value();
}

void TCSpinEdit::SetValue(int value) {
    qt::Widget(*this)->SetValue(value);
}

int TCSpinEdit::MinValue() const {
    return qt::Widget(*this)->MinValue();
}

int TCSpinEdit::MaxValue() const {
    return qt::Widget(*this)->MaxValue();
}

std::string TCSpinEdit::Text() const {
    return qt::Widget(*this)->Text().toStdString();
}

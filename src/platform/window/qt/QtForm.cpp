// Forms on Qt: the window uic's setup fills, the neutral controls over its widgets, made by the
// kind the form table's row names (the kinds' table below), and the form file's connections,
// each bound by the kind of its sender.

#include "QtForm.h"

#include "MessageBox.h"
#include "QtColours.h"
#include "QtFonts.h"
#include "QtOpenDialog.h"
#include "QtProgramIcon.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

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

// The form

namespace {

const qt::TControlKind* KindOf(std::string_view formClass) {
    for (const qt::TControlKind* kind : qt::ControlKinds)
        if (formClass == kind->FormClass)
            return kind;
    return nullptr;
}

// The child of that name. uic makes them in the order of the form file, which is the table's, so
// the search starts after the last one found.
QWidget* ChildNamed(const QList<QWidget*>& children, const char* name, qsizetype& next) {
    const QLatin1String wanted(name);
    const qsizetype count = children.size();
    for (qsizetype seen = 0; seen < count; ++seen) {
        const qsizetype at = (next + seen) % count;
        if (children[at]->objectName() == wanted) {
            next = at + 1;
            return children[at];
        }
    }
    return nullptr;
}

} // namespace

void TForm::TNativeFormDeleter::operator()(TNativeForm* form) const {
    delete form;
}

TForm::TForm(const TFormResource& resource) : Native(new TNativeForm(resource)) {
    TNativeForm& window = *Native;
    window.Connections = resource.Connections;
    const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qsizetype next = 0;
    for (const form::TRow& row : resource.Rows) {
        if (row.Parent == nullptr || row.Name == nullptr || row.Class == nullptr)
            continue;
        QWidget* widget = ChildNamed(children, row.Name, next);
        if (widget == nullptr)
            throw std::runtime_error(std::string("the form's setup made no ") + row.Name);
        const std::string_view formClass = row.Class;
        if (formClass == "TOpenDialog") {
            // A component: its texts come translated from uic's setup.
            const auto* dialog = qobject_cast<const qt::TQtOpenDialog*>(widget);
            if (dialog == nullptr)
                throw std::runtime_error(std::string("the form's setup made no dialog ") +
                                         row.Name);
            auto component = std::make_unique<TOpenDialog>();
            component->Title = dialog->Title.toStdString();
            component->Filter = dialog->Filter.toStdString();
            component->Owner = this;
            window.Dialogs.emplace(row.Name, std::move(component));
        } else if (const qt::TControlKind* kind = KindOf(formClass)) {
            if (kind->TakeRow != nullptr)
                kind->TakeRow(widget, row);
            window.Controls.emplace(row.Name, TNativeForm::TMade{kind->Make(widget), kind});
        } else {
            throw std::runtime_error("a control this back end does not make: " +
                                     std::string(formClass) + " " + row.Name);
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
    return at == Native->Controls.end() ? nullptr : at->second.Control.get();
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
            const std::function<void()>& call = handler->second;
            if (sender == formName) {
                if (signal == "OnClose") {
                    window.OnClose = call;
                    bound = true;
                }
            } else if (const auto made = window.Controls.find(sender);
                       made != window.Controls.end() && made->second.Kind->Bind != nullptr) {
                bound = made->second.Kind->Bind(qt::Widget(*made->second.Control), signal, &window,
                                                call);
            }
        }
        if (!bound)
            unbound += std::string(unbound.empty() ? "" : ", ") + connection.Sender + "." +
                       connection.Signal + " -> " + connection.Handler;
    }
    if (!unbound.empty())
        throw std::logic_error("the form's connections cannot be bound: " + unbound);
}

#pragma once
// The Qt side of a form (Form.h): its window, what the build makes of a form file (uic's setup
// and the form table's rows and connections), and the way from the form and each neutral control
// (QtControls.h) to its widget, which the window tests drive with QTest.

#include "Form.h"
#include "FormTable.h"
#include "QtControls.h"

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct TFormResource {
    // uic's setupUi for the form, without the form file's connections: Bind makes those.
    void (*Setup)(QWidget* form) = nullptr;
    // The form table's rows, whose classes say what the form makes of each widget.
    std::span<const form::TRow> Rows;
    std::span<const form::TConnection> Connections;
};

// The form's window. A fixed window with minimise and close, centred when first shown; a close
// by any way runs OnClose once and then ends every waiting message box; Alt+F4 closes it also
// where no window manager does; one local file dropped on it goes to OnDropFile.
class TNativeForm : public QWidget {
    Q_OBJECT
public:
    explicit TNativeForm(const TFormResource& resource);

    std::function<void()> OnClose;
    std::function<void(const std::string&)>* OnDropFile = nullptr;
    bool Closed = false;

    // What the form made of the window's children, by designer name, each with its kind.
    struct TMade {
        std::unique_ptr<TControl> Control;
        const qt::TControlKind* Kind = nullptr;
    };
    std::map<std::string, TMade, std::less<>> Controls;
    std::map<std::string, std::unique_ptr<TOpenDialog>, std::less<>> Dialogs;
    std::span<const form::TConnection> Connections;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FollowPalette();

    bool Centred = false;
};

QWidget* NativeWindow(const TForm& form);

namespace qt {

inline QWidget* Widget(const TForm& form) {
    return NativeWindow(form);
}

} // namespace qt

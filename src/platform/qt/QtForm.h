#pragma once
// The Qt side of a form (Form.h): its window, what the build makes of a form file (uic's setup
// and the form table's connections), and the way from a neutral control to its widget, which the
// window tests drive with QTest.

#include "Form.h"
#include "FormTable.h"
#include "QtControls.h"
#include "QtSpinEdit.h"
#include "SpinEdit.h"

#include <QLabel>
#include <QPushButton>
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

    // What the form made of the window's children, by designer name.
    std::map<std::string, std::unique_ptr<TControl>, std::less<>> Controls;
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

// The widget behind a control.
QWidget* Widget(const TControl& control);
inline QPushButton* Widget(const TButton& control) {
    return static_cast<QPushButton*>(Widget(static_cast<const TControl&>(control)));
}
inline TQtLabel* Widget(const ::TLabel& control) {
    return static_cast<TQtLabel*>(Widget(static_cast<const TControl&>(control)));
}
inline TQtComboBox* Widget(const ::TComboBox& control) {
    return static_cast<TQtComboBox*>(Widget(static_cast<const TControl&>(control)));
}
inline TQtListView* Widget(const ::TListView& control) {
    return static_cast<TQtListView*>(Widget(static_cast<const TControl&>(control)));
}
inline TQtCSpinEdit* Widget(const ::TCSpinEdit& control) {
    return static_cast<TQtCSpinEdit*>(Widget(static_cast<const TControl&>(control)));
}
inline QWidget* Widget(const TForm& form) {
    return NativeWindow(form);
}

} // namespace qt

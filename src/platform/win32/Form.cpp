// The neutral form and open dialog (Form.h, OpenDialog.h) over win32::TForm and the Win32 dialog.

#include "Form.h"
#include "OpenDialog.h"
#include "SpinEdit.h"

#include "DialogScript.h"
#include "Win32Dialogs.h"
#include "Win32Native.h"

#include <cstring>
#include <stdexcept>

namespace {

std::unique_ptr<TControl> Wrap(win32::TControl* control) {
    if (auto* label = dynamic_cast<win32::TLabel*>(control))
        return std::make_unique<TLabel>(label);
    if (auto* bevel = dynamic_cast<win32::TBevel*>(control))
        return std::make_unique<TBevel>(bevel);
    if (auto* button = dynamic_cast<win32::TButton*>(control))
        return std::make_unique<TButton>(button);
    if (auto* spin = dynamic_cast<win32::TCSpinEdit*>(control))
        return std::make_unique<TCSpinEdit>(spin);
    if (auto* combo = dynamic_cast<win32::TComboBox*>(control))
        return std::make_unique<TComboBox>(combo);
    if (auto* list = dynamic_cast<win32::TListView*>(control))
        return std::make_unique<TListView>(list);
    return nullptr;
}

} // namespace

TForm::TForm(const TFormResource& resource) : Native(new TNativeForm(resource)) {
    TNativeForm& native = *Native;
    for (const form::TControl& spec : resource.Controls) {
        if (spec.Parent == nullptr || spec.Name == nullptr)
            continue;
        if (spec.Class != nullptr && std::strcmp(spec.Class, "TOpenDialog") == 0) {
            auto dialog = std::make_unique<TOpenDialog>();
            dialog->Title = spec.Title != nullptr ? spec.Title : "";
            dialog->Filter = spec.Filter != nullptr ? spec.Filter : "";
            dialog->Owner = this;
            native.Dialogs.emplace(spec.Name, std::move(dialog));
        } else if (auto control = Wrap(native.Window.Find<win32::TControl>(spec.Name))) {
            native.ControlNames.emplace(spec.Name, control.get());
            native.Controls.push_back(std::move(control));
        }
    }
    native.Window.OnDropFile = [this](const std::string& path) {
        if (OnDropFile)
            OnDropFile(path);
    };
}

TForm::~TForm() = default;

void TForm::TNativeDeleter::operator()(TNativeForm* form) const {
    delete form;
}

std::string TForm::Caption() const {
    return Native->Window.Caption();
}

void TForm::SetCaption(std::string_view caption) {
    Native->Window.SetCaption(caption);
}

void TForm::Show() {
    Native->Window.Show();
}

void TForm::Close() {
    Native->Window.Close();
}

bool TForm::Closed() const {
    return Native->Window.Closed();
}

void TForm::Bind(const THandlers& handlers) {
    const std::vector<std::string> unbound = Native->Window.Bind(Native->Connections, handlers);
    if (unbound.empty())
        return;
    std::string names;
    for (const std::string& connection : unbound)
        names += (names.empty() ? "" : ", ") + connection;
    throw std::logic_error("the form's connections without a handler: " + names);
}

TControl* TForm::FindControl(std::string_view name) const {
    const auto at = Native->ControlNames.find(name);
    return at == Native->ControlNames.end() ? nullptr : at->second;
}

TOpenDialog* TForm::FindDialog(std::string_view name) const {
    const auto at = Native->Dialogs.find(name);
    return at == Native->Dialogs.end() ? nullptr : at->second.get();
}

bool TOpenDialog::Execute() {
    const HWND owner = Owner != nullptr && Owner->NativeForm() != nullptr
                           ? Owner->NativeForm()->Window.Handle()
                           : nullptr;
    return win32::ExecuteOpenDialog(*this, owner);
}

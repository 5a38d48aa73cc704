#pragma once
// A form: a fixed top-level window (its client area as the form file says, minimise and close, no
// maximise, centred when first shown, the program's icon) with the controls and components the
// form file lists. The build makes each form file into a resource for its back end (uic's setup,
// or the table tools/formgen writes); the form's connections bind the controls' events to the
// form's handlers by name. Texts are UTF-8.

#include "Controls.h"
#include "OpenDialog.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// What the build made of one form file for this back end; opaque here.
struct TFormResource;

// The form's handlers by the names its connections give them.
using THandlers = std::map<std::string, std::function<void()>, std::less<>>;

// The back end's own window, opaque here.
class TNativeForm;

class TForm {
public:
    // Makes the window and its controls, hidden. Throws std::runtime_error when the system refuses
    // a window, or the form names a control this back end does not make.
    explicit TForm(const TFormResource& resource);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Shows the window, centred on the screen the first time.
    void Show();
    // As the close button does: the window hides, OnClose (the connection "OnClose") runs once
    // and every message box still waiting ends as cancelled.
    void Close();
    bool Closed() const;

    // A file dropped on the window from outside (one local file, not a folder), its path in the
    // system's own form (Paths.h); empty for a file whose name this program cannot name exactly.
    std::function<void(const std::string& path)> OnDropFile;

    TNativeForm* NativeForm() const { return Native.get(); }

protected:
    // A control or component by its designer name. Throws std::logic_error when the form has none
    // of that name and class: the form file and the code disagree.
    template <class T> T* Find(std::string_view name) const {
        if constexpr (std::is_same_v<T, TOpenDialog>) {
            if (TOpenDialog* dialog = FindDialog(name))
                return dialog;
        } else if (T* control = dynamic_cast<T*>(FindControl(name)))
            return control;
        throw std::logic_error("the form has no " + std::string(name) +
                               " of the kind the code wants");
    }

    // Binds every connection of the form file to the handler of its name. Throws std::logic_error
    // naming the connections it could not bind.
    void Bind(const THandlers& handlers);

private:
    TControl* FindControl(std::string_view name) const;
    TOpenDialog* FindDialog(std::string_view name) const;

    struct TNativeFormDeleter {
        void operator()(TNativeForm* form) const;
    };
    std::unique_ptr<TNativeForm, TNativeFormDeleter> Native;
};

// The open dialog's test seam, the same on every system.

#include "DialogScript.h"

#include "OpenDialog.h"

#include <deque>

namespace {

std::deque<TScriptedAnswer>& Script() {
    static std::deque<TScriptedAnswer> script;
    return script;
}

} // namespace

void TOpenDialog::SetNextFileName(std::string_view path) {
    Script().push_back({std::string(path), 0});
}

void TOpenDialog::SetNextCancel() {
    Script().push_back({std::nullopt, 0});
}

void TOpenDialog::SetNextFailure(unsigned long code) {
    Script().push_back({std::nullopt, code});
}

void TOpenDialog::ClearScript() {
    Script().clear();
}

std::optional<TScriptedAnswer> TakeScriptedAnswer() {
    if (Script().empty())
        return std::nullopt;
    TScriptedAnswer answer = std::move(Script().front());
    Script().pop_front();
    return answer;
}

#include "DialogScript.h"

#include "OpenDialog.h"

#include <deque>

namespace {

std::deque<std::optional<std::string>>& Script() {
    static std::deque<std::optional<std::string>> script;
    return script;
}

} // namespace

void ScriptNextFileName(std::string_view path) {
    Script().emplace_back(std::string(path));
}

void ScriptNextCancel() {
    Script().emplace_back(std::nullopt);
}

void ClearDialogScript() {
    Script().clear();
}

std::optional<std::optional<std::string>> TakeScriptedAnswer() {
    if (Script().empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(Script().front());
    Script().pop_front();
    return answer;
}

// The seam as the form's dialog offers it, the same on every system.

void TOpenDialog::SetNextFileName(std::string_view path) {
    ScriptNextFileName(path);
}

void TOpenDialog::SetNextCancel() {
    ScriptNextCancel();
}

void TOpenDialog::ClearScript() {
    ClearDialogScript();
}

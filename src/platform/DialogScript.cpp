// The open dialog's test seam, the same on every system.

#include "DialogScript.h"

#include "OpenDialog.h"

#include <deque>

namespace {

std::deque<std::optional<std::string>>& Script() {
    static std::deque<std::optional<std::string>> script;
    return script;
}

} // namespace

void TOpenDialog::SetNextFileName(std::string_view path) {
    Script().emplace_back(std::string(path));
}

void TOpenDialog::SetNextCancel() {
    Script().emplace_back(std::nullopt);
}

void TOpenDialog::ClearScript() {
    Script().clear();
}

std::optional<std::optional<std::string>> TakeScriptedAnswer() {
    if (Script().empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(Script().front());
    Script().pop_front();
    return answer;
}

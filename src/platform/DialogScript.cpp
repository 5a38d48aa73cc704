#include "DialogScript.h"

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

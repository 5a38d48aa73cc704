#pragma once
// The open dialog's test seam, the same on every system: answers given in advance, each taken by
// the next Execute() without showing anything.

#include <optional>
#include <string>
#include <string_view>

void ScriptNextFileName(std::string_view path);
void ScriptNextCancel();
void ClearDialogScript();

// The next scripted answer, taken off the script: a file name, or nullopt for a cancel. Nothing
// when no answer is scripted, and the real dialog is to be shown.
std::optional<std::optional<std::string>> TakeScriptedAnswer();

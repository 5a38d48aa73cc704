#pragma once
// The back ends' side of the open dialog's test seam (TOpenDialog::SetNextFileName, OpenDialog.h):
// the answers given in advance, each taken by the next Execute() without showing anything.

#include <optional>
#include <string>

// The next scripted answer, taken off the script: a file name, or nullopt for a cancel. Nothing
// when no answer is scripted, and the real dialog is to be shown.
std::optional<std::optional<std::string>> TakeScriptedAnswer();

#pragma once
// The back ends' side of the open dialog's test seam (TOpenDialog::SetNextFileName, OpenDialog.h):
// the answers given in advance, each taken by the next Execute() without showing anything.

#include <optional>
#include <string>

struct TScriptedAnswer {
    // The file name confirmed; nothing for a cancel or a failure.
    std::optional<std::string> FileName;
    // Non-zero: the dialog failed with this error code of the system's.
    unsigned long Failure = 0;
};

// The next scripted answer, taken off the script. Nothing when no answer is scripted, and the
// real dialog is to be shown.
std::optional<TScriptedAnswer> TakeScriptedAnswer();

#pragma once
// TOpenDialog: the file-open dialog as a component of the form; the form makes it with the title
// and filter the form file gives. Texts are UTF-8, paths in the system's own form (Paths.h).

#include <string>
#include <string_view>

class TForm;

class TOpenDialog {
public:
    std::string Title;
    // "description|pattern|description|pattern…"; the first pair is offered first. Patterns
    // match regardless of case.
    std::string Filter;
    // Where the dialog opens when FileName names no folder.
    std::string InitialDir;
    // Empty until a file is confirmed; afterwards the full path of the last one, which makes the
    // dialog open in its folder next time. Names of files that do not exist are accepted. Empty
    // after a confirmed file whose name this program cannot name exactly.
    std::string FileName;
    // The form the dialog is modal to, or none.
    TForm* Owner = nullptr;
    // Empty unless the last Execute() could not show the dialog; then the system's name for why
    // (on Windows CommDlgExtendedError's code, e.g. "FNERR_BUFFERTOOSMALL (0x3003)"). FileName
    // stays as it was.
    std::string Failure;

    // True when the user confirmed a file.
    bool Execute();

    // Test seam: the next Execute() answers with this file name (or a cancel) without showing.
    static void SetNextFileName(std::string_view path);
    static void SetNextCancel();
    // … or fails as the system's dialog does with this error code (CommDlgExtendedError's).
    static void SetNextFailure(unsigned long code);
    static void ClearScript();
};

#pragma once
// kz3save's copies: the copy before each file's write, the list of a save's copies (backups) and
// the patch that puts one back (restore), which then runs as every command does.

#include "SavePatch.h"

#include <string>

// The copy before `name` is written: reads the whole open file and keeps it as the newest copy
// (Backups.h). Nothing when copies are off (--no-backup, KZ3_BACKUP=off).
savedata::TBeforeWrite CopyBeforeWrite(const std::string& name, bool noBackup);
// Why a write was refused for want of a copy, and how to go on without.
std::string CopyFailedText();

// backups FILE: its copies, newest first, with what each holds. FILE need not exist any more.
std::string BackupsText(const std::string& name);

struct TRestorePlan {
    std::string Problem; // when not empty: refused, nothing written
    bool Same = false;   // the file already holds the copy's bytes: nothing to write
    savedata::TSavePatch Patch;
    std::string Change;
};
// The patch that makes the loaded, open `file` hold every byte of `copyName`: one write from the
// first byte that differs to the last, checked against the whole file as read now. COPY must be a
// save of the file's length: a patch never changes a file's length.
TRestorePlan PlanRestore(const std::string& copyName, savedata::TSaveFile& file,
                         savedata::TSaveImage& save);

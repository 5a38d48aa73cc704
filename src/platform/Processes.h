#pragma once
// Which programs run on this machine, as far as the editor needs to know: whether the game runs,
// since its next save would overwrite a change made meanwhile.

#include <string>

// The program of a registered command (CP932 bytes): the first part in quotes, else the text up
// to the first blank after a ".exe", else the whole text. "\"C:\\KZ3\\KZ3.EXE\" %1" gives
// "C:\\KZ3\\KZ3.EXE".
std::string ProgramOfCommand(const std::string& command);

// True when a process runs whose program is `windowsProgramPath` (CP932 bytes, such as
// "C:\\KZ3\\KZ3.EXE"): its file name is the same regardless of case and, where the process shows
// a Windows path with a drive, so is that path. An empty path matches nothing.
bool IsProgramRunning(const std::string& windowsProgramPath);

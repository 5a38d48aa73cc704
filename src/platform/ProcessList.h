#pragma once
// The system's side of Processes.h, one file per system; the matching itself is shared.

#include <string>
#include <vector>

// The program each running process shows as the one it was started as, in UTF-8.
std::vector<std::string> RunningPrograms();

// A CP932 path in the encoding RunningPrograms gives.
std::string ProgramPathAsShown(const std::string& cp932Path);

#pragma once
// The running processes on Linux (Processes.h), read from the numbered folders of /proc.

#include <string>

// For tests: the folder whose numbered entries are the processes, in place of /proc. Empty puts
// /proc back.
void SetProcessFolder(const std::string& folder);

#pragma once
// The steps of the entry point, kept apart from main() so a test driver can run them as they are.

#include <functional>

class TApplication;

// Builds the application and its main window and runs the loop; gives the exit code. `beforeRun`,
// when set, is called once the window exists, just before the loop starts.
int RunEditor(int& argc, char** argv, const std::function<void(TApplication&)>& beforeRun = {});

#pragma once
// The steps of the entry point, kept apart from main() so a test driver can run them as they are.

#include <functional>

class TApplication;

// Reads the command line (EditorCommandLine.h), builds the application and its main window and
// runs the loop; gives the exit code: 2 for a command line it refuses, with a line shown where
// AnswerCommandLine (Application.h) shows it. A save named on it is chosen once the loop runs, so
// its messages come up in front of the shown window.
// `beforeRun`, when set, is called once the window exists, just before the loop starts.
int RunEditor(int& argc, char** argv, const std::function<void(TApplication&)>& beforeRun = {});

#pragma once
// Runs a program of the build as a child process, as a shell would, and gives back its exit
// status and everything it wrote, each stream on its own. One file per system.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct TProgramRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// `arguments` are UTF-8 (on Linux, the bytes as given). `environment` is set for the child on
// top of the test's own. Standard input is empty.
TProgramRun RunProgram(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment = {});

#ifdef _WIN32
// The same with the words as UTF-16, for those UTF-8 cannot spell (a lone surrogate).
TProgramRun
RunProgramWide(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment = {});
#endif

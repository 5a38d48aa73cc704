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

// Where the child's standard output goes. File: a file, read back into Out. Full: a device where
// every write fails for want of room (/dev/full; under Wine the same, as Z:\dev\full).
// ClosedPipe: a pipe whose reading end is closed before the child starts, as `head` leaves it;
// on Linux with SIGPIPE as a shell leaves it (the signal ends the child), or ignored, as some
// parents leave it (the write fails with EPIPE). Out stays empty but for File.
enum class TOutput {
    File,
    Full,
    ClosedPipe,
#ifndef _WIN32
    ClosedPipeSigpipeIgnored,
#endif
};

// `arguments` are UTF-8 (on Linux, the bytes as given). `environment` is set for the child on
// top of the test's own. Standard input is empty.
TProgramRun RunProgram(const std::filesystem::path& program,
                       const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment = {},
                       TOutput output = TOutput::File);

#ifdef _WIN32
// The same with the words as UTF-16, for those UTF-8 cannot spell (a lone surrogate).
TProgramRun RunProgramWide(const std::filesystem::path& program,
                           const std::vector<std::wstring>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment = {},
                           TOutput output = TOutput::File);
#endif

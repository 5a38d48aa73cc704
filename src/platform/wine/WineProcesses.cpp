// Running processes on Linux: the first argument in /proc/PID/cmdline. Wine shows a Windows
// program there by the path it was started with, a Windows one ("C:\KZ3\KZ3.EXE") or a Unix one,
// and pads the command line with zero bytes.

#include "WineProcesses.h"

#include "ProcessList.h"
#include "Processes.h"

#include "Cp932.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

std::string& ProcessFolder() {
    static std::string folder;
    return folder;
}

bool IsNumber(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::string> RunningPrograms() {
    const std::filesystem::path root = ProcessFolder().empty() ? "/proc" : ProcessFolder();
    std::vector<std::string> programs;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (!IsNumber(it->path().filename().string()))
            continue;
        // A process that ended meanwhile, or one we may not look at, simply has no line.
        std::ifstream in(it->path() / "cmdline", std::ios::binary);
        std::string first;
        if (in && std::getline(in, first, '\0') && !first.empty())
            programs.push_back(std::move(first));
    }
    return programs;
}

std::string ProgramPathAsShown(const std::string& cp932Path) {
    return DecodeCp932(cp932Path.data(), cp932Path.size());
}

void SetProcessFolder(const std::string& folder) {
    ProcessFolder() = folder;
}

// Running processes on Linux: the first argument in /proc/PID/cmdline. Wine shows a Windows
// program there by the path it was started with, a Windows one ("C:\KZ3\KZ3.EXE") or a Unix one,
// and pads the command line with zero bytes.

#include "LinuxProcesses.h"

#include "ProcessList.h"
#include "Processes.h"

#include "Cp932.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string& ProcessFolder() {
    static std::string folder;
    return folder;
}

bool IsNumber(const char* name) {
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// The first argument of the command line in `cmdline` of the process folder `dir`: read in
// blocks up to its zero byte with plain calls, since a machine runs hundreds of processes and
// this is asked before every write. Empty when the process ended meanwhile or hides it.
std::string FirstArgument(int dir, const char* process) {
    const std::string name = std::string(process) + "/cmdline";
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string first;
    char block[512];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const auto* end = static_cast<const char*>(std::memchr(block, '\0', n));
        first.append(block, end != nullptr ? end - block : n);
        if (end != nullptr)
            break;
    }
    ::close(fd);
    return first;
}

} // namespace

std::vector<std::string> RunningPrograms() {
    const std::string& root = ProcessFolder().empty() ? std::string("/proc") : ProcessFolder();
    std::vector<std::string> programs;
    DIR* folder = ::opendir(root.c_str());
    if (folder == nullptr)
        return programs;
    const int dir = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsNumber(entry->d_name))
            continue;
        if (std::string first = FirstArgument(dir, entry->d_name); !first.empty())
            programs.push_back(std::move(first));
    }
    ::closedir(folder);
    return programs;
}

std::string ProgramPathAsShown(const std::string& cp932Path) {
    return DecodeCp932(cp932Path.data(), cp932Path.size());
}

void SetProcessFolder(const std::string& folder) {
    ProcessFolder() = folder;
}

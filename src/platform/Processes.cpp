// Matching a registered program against the running processes, the same on every system.

#include "Processes.h"

#include "ProcessList.h"

#include <algorithm>

namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '/' ? '\\' : c;
}

// Windows compares file names regardless of case; '/' and '\' both separate.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Folded(x) == Folded(y);
           });
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasDrive(const std::string& path) {
    const char d = Folded(path.size() >= 3 ? path[0] : '\0');
    return d >= 'a' && d <= 'z' && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), Folded);
    return text;
}

} // namespace

std::string ProgramOfCommand(const std::string& command) {
    const std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    if (command[start] == '"') {
        const std::size_t end = command.find('"', start + 1);
        return command.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    }
    const std::string lower = Lower(command);
    for (std::size_t at = lower.find(".exe", start); at != std::string::npos;
         at = lower.find(".exe", at + 1)) {
        const std::size_t end = at + 4;
        if (end == command.size() || command[end] == ' ' || command[end] == '\t')
            return command.substr(start, end - start);
    }
    return command.substr(start);
}

bool IsProgramRunning(const std::string& windowsProgramPath) {
    const std::string program = ProgramPathAsShown(windowsProgramPath);
    const std::string name = FileNameOf(program);
    if (name.empty())
        return false;
    for (const std::string& shown : RunningPrograms()) {
        if (!SameName(FileNameOf(shown), name))
            continue;
        // A process started by its Unix path, or by its bare name, shows no drive to compare.
        if (!HasDrive(shown) || !HasDrive(program) || SameName(shown, program))
            return true;
    }
    return false;
}

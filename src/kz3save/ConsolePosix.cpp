// kz3save's console on POSIX: bytes in, bytes out.

#include "Console.h"

#include <cstdio>

std::vector<std::optional<std::string>> ConsoleArguments(int argc, char** argv) {
    std::vector<std::optional<std::string>> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

std::filesystem::path NativePath(const std::string& name) {
    return std::filesystem::path(name);
}

void TConsoleStreams::Out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void TConsoleStreams::Err(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

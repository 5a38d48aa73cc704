// kz3save's console on POSIX: bytes in, bytes out.

#include "Console.h"

#include <cstdio>

std::vector<std::string> ConsoleArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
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

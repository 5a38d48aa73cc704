// The game's program as its registered command names it: the same on every system.

#include "Processes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Processes, TheProgramOfARegisteredCommand) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"C:\\KZ3\\KZ3.EXE", "C:\\KZ3\\KZ3.EXE"},
        {"\"C:\\Program Files\\KZ3\\KZ3.EXE\" \"%1\"", "C:\\Program Files\\KZ3\\KZ3.EXE"},
        {"C:\\Program Files\\KZ3\\kz3.exe %1", "C:\\Program Files\\KZ3\\kz3.exe"},
        {"  C:\\KZ3\\KZ3.EXE", "C:\\KZ3\\KZ3.EXE"},
        {"C:\\KZ3\\KZ3.EXE.BAK", "C:\\KZ3\\KZ3.EXE.BAK"},
        {"\"C:\\KZ3\\KZ3.EXE", "C:\\KZ3\\KZ3.EXE"},
        {"", ""},
    };
    for (const auto& [command, program] : cases)
        EXPECT_EQ(ProgramOfCommand(command), program) << command;
}

} // namespace

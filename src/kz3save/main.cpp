// kz3save's entry point. A console program: it makes no window and needs no display.

#include "Console.h"
#include "Kz3Save.h"

int main(int argc, char** argv) {
    TConsoleStreams streams;
    return RunKz3Save(ConsoleArguments(argc, argv), streams, GameRunsOnThisMachine);
}

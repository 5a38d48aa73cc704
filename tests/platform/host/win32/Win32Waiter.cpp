// A program that only waits, for the process tests to start under the game's file name; the test
// ends it, and it ends itself after a minute should the test not get to.

#include <windows.h>

int main() {
    ::Sleep(60000);
    return 0;
}

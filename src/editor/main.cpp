// The editor's entry point.

#include "EditorMain.h"

int main(int argc, char** argv) {
    return RunEditor(argc, argv);
}

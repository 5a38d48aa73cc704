// The editor as its main() runs it, ended at its window's first paint (FirstPaintProbe.h): the
// other side of the start-up comparison with BareWindow.cpp.

#include "EditorMain.h"
#include "FirstPaintProbe.h"

int main(int argc, char** argv) {
    probe::Install();
    return RunEditor(argc, argv);
}

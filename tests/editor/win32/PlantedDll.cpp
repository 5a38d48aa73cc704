// A DLL that exports nothing, planted under a system DLL's name: loading it gives none of the
// functions the program looks for.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

#pragma once
// The back end's side of MessageBox.h: the real box, which MessageBoxA shows when no test hook
// answers for it.

#include "MessageBox.h"

// A box with no owner, so the window behind stays usable while it waits. IDOK or IDCANCEL; a box
// ended by CloseAllMessageBoxes answers IDCANCEL.
int ShowNativeMessageBox(const TMessageBoxCall& call);

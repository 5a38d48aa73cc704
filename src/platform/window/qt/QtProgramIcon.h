#pragma once
// The program's icon (MAINICON): one 32 x 32 picture.

#include <QIcon>

QIcon ProgramIcon();

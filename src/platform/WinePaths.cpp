#include "WinePaths.h"

# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix). Everything
# is linked statically, libgcc, libstdc++ and winpthread included, so each program is one .exe
# with no DLL beside it. Programs the build itself runs (tests) go through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KZ3_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KZ3_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KZ3_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KZ3_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KZ3_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(KZ3_WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine loader that runs the Windows tests")
set(KZ3_WINESERVER /usr/lib/wine/wineserver CACHE FILEPATH "The Wine server of that loader")
set(CMAKE_CROSSCOMPILING_EMULATOR ${KZ3_WINE})

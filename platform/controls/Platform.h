#pragma once
// Where a program meets its platform: StartProgram, the first call of every
// program's main, builds the platform's services (Env.h: the file system,
// the fonts, picture decoding apart, the settings, random seeds, the
// arguments) and hands them over. One realisation per platform, chosen by
// CMake, the only place where one is chosen: platform/posix (Linux),
// platform/windows, platform/web (the maker's core). When the program was
// started again to decode a picture, it serves as that child here and never
// returns. The window toolkit's start is RunApplication (RunApplication.h).
#include "platform/graphics/Env.h"

Env& StartProgram(int argc, char** argv);

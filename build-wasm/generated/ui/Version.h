#pragma once
// The program's version, from the project's version in CMake.
#define TESSARINE_VERSION "1.0.0"
// As the window title shows it: "1.00".
#define TESSARINE_TITLE_VERSION "1.00"

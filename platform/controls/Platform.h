#pragma once
// What every realisation of the platform provides (platform/posix with
// platform/qt on Linux, platform/win32 on Windows, platform/web in the
// browser; CMake picks one), each stated with its contract where it is used:
//   the file system            FileSystem::Real()         sysutils/FileSystem.h
//   the command line           ProgramArguments()         sysutils/CommandLine.h
//   random seeds               RandomSeed()               sysutils/RandomSeed.h
//   the settings               a SettingsStore            sysutils/SettingsStore.h
//   fonts                      FontEngine::Instance()     graphics/FontEngine.h
//   decoding apart             StartDecoding(),           graphics/PictureDecoding.h
//                              ServeAsDecodingChild()
//   running the application    RunApplication()           controls/RunApplication.h
// and StartProgram below, the one place they are installed.
#include "platform/controls/RunApplication.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/CommandLine.h"
#include "platform/sysutils/FileSystem.h"
#include "platform/sysutils/RandomSeed.h"
#include "platform/sysutils/SettingsStore.h"

// The first call of every program's main: when the program was started
// again to decode a picture, it serves as that child and never returns;
// otherwise pictures decoded apart are from here on waited for through the
// application's user interface, which keeps the windows alive meanwhile
// (without one, simply until they are done).
void StartProgram(int argc, char** argv);

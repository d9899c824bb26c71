#pragma once
// The Windows realisations of the platform's services (Env.h), each made by
// StartProgram here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/child/DecodingChild.h"
#include "platform/graphics/FontEngine.h"
#include "platform/sysutils/FileSystem.h"

// The file system through the wide functions, names as UTF-8.
std::unique_ptr<FileSystem> MakeWin32FileSystem();
// GDI's faces.
std::unique_ptr<FontEngine> MakeGdiFonts();
// Decoding children: the program again, in a job object (ChildProcess.cpp).
std::unique_ptr<ChildPlatform> MakeWin32ChildPlatform();
// Returns at once, unless the program was started as a decoding child: then
// it does that work and ends the process.
void ServeAsDecodingChild();
// BCryptGenRandom, or the clock should it fail.
std::uint64_t Win32RandomSeed();
// The program's arguments from its wide command line, in UTF-8, whatever
// the system's code page; the console shows UTF-8 from here on.
std::vector<std::string> Win32Arguments();

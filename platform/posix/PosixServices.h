#pragma once
// The POSIX realisations of the platform's services (Env.h), each made by
// StartProgram here (and by the tests that make their own).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/child/DecodingChild.h"
#include "platform/graphics/FontEngine.h"
#include "platform/sysutils/FileSystem.h"

// The file system of the system's calls: descriptors, openat, O_EXCL.
std::unique_ptr<FileSystem> MakePosixFileSystem();
// FreeType with the faces fontconfig finds, the IPA faces first.
std::unique_ptr<FontEngine> MakeFontconfigFonts();
// Decoding children: the program again, under rlimits (ChildProcess.cpp).
std::unique_ptr<ChildPlatform> MakePosixChildPlatform();
// Returns at once, unless the program was started as a decoding child: then
// it does that work and ends the process.
void ServeAsDecodingChild(int argc, char** argv);

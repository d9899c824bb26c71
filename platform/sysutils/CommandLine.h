#pragma once
// The command line of a console program, in UTF-8, and its paths in the file
// system's encoding. Realised per platform: POSIX hands them over as they
// are; Windows gives them from its wide command line, whatever the system's
// code page, and shows UTF-8 on its console.
#include <string>
#include <string_view>
#include <vector>

// The program's arguments, the program's own name first, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A path given in UTF-8, in the file system's encoding: itself on POSIX,
// code page 932 with backslashes on Windows (what the code page cannot
// hold becomes "?", which no file may be named).
std::string PathFromUtf8(std::string_view utf8);

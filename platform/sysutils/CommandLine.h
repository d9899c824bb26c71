#pragma once
// The command line of a console program, in UTF-8, and its paths as the
// program holds them. Realised per platform: POSIX hands them over as they
// are; Windows gives them from its wide command line, whatever the system's
// code page, and shows UTF-8 on its console.
#include <string>
#include <string_view>
#include <vector>

// The program's arguments, the program's own name first, in UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A path given in UTF-8 as the program holds it: itself on POSIX, with
// backslashes for slashes on Windows (still UTF-8: any name Windows holds).
std::string PathFromUtf8(std::string_view utf8);

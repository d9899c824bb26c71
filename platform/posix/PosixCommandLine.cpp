/*
 * Copies arguments, argv[0] included, and paths byte for byte, converting nothing.
 */
#include "platform/sysutils/CommandLine.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::string PathFromUtf8(std::string_view utf8) { return std::string(utf8); }

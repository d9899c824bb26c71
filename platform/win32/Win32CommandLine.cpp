/*
 * Supplies the arguments as UTF-8 and gives paths backslashes.
 */
#include "platform/win32/WindowsApi.h"

#include "platform/sysutils/CommandLine.h"
#include "platform/sysutils/Cp932.h"
#include "platform/win32/WideText.h"

std::vector<std::string> ProgramArguments(int, char**) {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  // Read from the wide command line, since `argv` is limited to a narrow code page. The array and
  // its strings are one block, freed by one LocalFree.
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

std::string PathFromUtf8(std::string_view utf8) {
  std::string path(utf8);
  // A slash is no character of a Windows file name.
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

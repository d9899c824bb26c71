// Windows's randomness and the program's arguments from its wide command
// line.
#include <chrono>

#include "platform/windows/WindowsApi.h"

#include <bcrypt.h>

#include "platform/windows/WideText.h"
#include "platform/windows/WindowsServices.h"

std::uint64_t Win32RandomSeed() {
  std::uint64_t seed = 0;
  // The null algorithm handle is allowed only together with the flag for the system's preferred
  // generator.
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed,
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return seed;
}

std::vector<std::string> Win32Arguments() {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // The first argument is the program's own name, as in argv.
  for (int i = 0; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  // The array and its strings are one block, so a single LocalFree releases them, and only after
  // every string has been copied.
  LocalFree(wide);
  return args;
}

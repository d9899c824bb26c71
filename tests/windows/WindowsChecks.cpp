// The Windows checks' program (Checks.h).
#include <cstdio>

#include "platform/controls/Platform.h"
#include "tests/windows/Checks.h"

namespace {
int failures = 0;
}  // namespace

void Check(bool good, const std::string& what) {
  std::printf("%s: %s\n", good ? "ok" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!good) ++failures;
}

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);  // serves as the decoding child when started as one
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessarine_windows_checks FOLDER PICTURE\n");
    return 2;
  }
  const std::string folder = argv[1];
  NeverReplaces(env.Files(), folder);
  RefusesDevices(env.Files(), folder);
  UnicodeRoundTrip(env.Files(), folder);
  TheChildKeepsItsCpuLimit(env, argv[2]);
  return failures ? 1 : 0;
}

// Writes one of the crafted picture files the shell checks use:
//   tessarine_make_hostile KIND FILE
// slow-png: a 12247 x 12247 PNG of 16-bit RGBA zeros, within every estimate,
//           whose decoding takes seconds of CPU time (about a decoding
//           child's whole limit: on one machine within it, on another not);
// slow-jpeg: an arithmetic-coded JPEG of 2000 x 2000 whose full AC band is
//           scanned 20 times, a second and a half of work.
#include <cstring>
#include <fstream>

#include "tests/support/HostileFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string bytes;
  if (std::strcmp(argv[1], "slow-png") == 0)
    bytes = ZeroPng(12247, 12247, 16, 6);
  else if (std::strcmp(argv[1], "slow-jpeg") == 0)
    bytes = ArithmeticRepeatedScans(2000, 2000, 20);
  else
    return 2;
  std::ofstream(argv[2], std::ios::binary) << bytes;
  return 0;
}

#pragma once
// How long a test waits for what should come (a window, a child's end, a
// folder read in the background) before it calls it missing: far beyond
// what a busy machine needs, since only a fault waits that long. The
// scripted suites wait as long; TESSARINE_PATIENCE (seconds) sets both.
#include <chrono>
#include <cstdlib>
#include <string>

inline std::chrono::seconds Patience() {
  const char* set = std::getenv("TESSARINE_PATIENCE");
  const int seconds = set ? std::atoi(set) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : 600);
}

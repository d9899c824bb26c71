#pragma once
// The program's decoding children as /proc shows them, and waiting for a
// state with a cap, for the tests that watch a child's start and end.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/PictureDecoding.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Patience.h"

// The clock's limit on a load out of a busy machine's reach, for a whole
// suite (the tests of that limit set their own): a load ends by its work,
// not by the load beside it.
inline void PutTheClocksLimitOutOfReach() {
  DecodeLimits limits = TestEnv().Pictures().Limits();
  limits.wall_seconds = 600;
  TestEnv().Pictures().SetLimits(limits);
}

// Sets the child's limits for a test.
class ScopedLimits {
 public:
  explicit ScopedLimits(DecodeLimits limits) : saved_(TestEnv().Pictures().Limits()) {
    TestEnv().Pictures().SetLimits(limits);
  }
  ~ScopedLimits() { TestEnv().Pictures().SetLimits(saved_); }

 private:
  DecodeLimits saved_;
};

// The decoding children of process `parent` now.
inline std::vector<pid_t> DecodingChildren(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid != parent) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    const std::string args((std::istreambuf_iterator<char>(cmdline)), {});
    if (args.find("--tessarine-decode-child") != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

// Waits for `condition`, giving up (false) after the tests' patience: a
// busy machine takes its time, but a mechanism that works gets there.
inline bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + Patience();
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    usleep(10000);
  }
  return true;
}

// The child's state letter in /proc ('R', 'S', 'T', 'Z'...), or 0 once it
// is gone.
inline char ChildState(pid_t child) {
  std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return 0;
  return line[line.rfind(')') + 2];
}

inline bool Ended(pid_t child) {
  const char state = ChildState(child);
  return state == 0 || state == 'Z';
}

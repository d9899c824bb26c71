// The suites' program. Pictures are decoded in a child process, which is
// this program started again: it serves as that child when asked. The
// clock's limit on a load is out of a busy machine's reach here (the tests
// of that limit set their own): a load ends by its work, not by the load
// beside it.
#include <gtest/gtest.h>

#include "platform/controls/Platform.h"
#include "tests/support/ChildProcesses.h"

int main(int argc, char** argv) {
  SetTestEnv(StartProgram(argc, argv));
  PutTheClocksLimitOutOfReach();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

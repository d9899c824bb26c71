// The suites' program. Pictures are decoded in a child process, which is
// this program started again: it serves as that child when asked.
#include <gtest/gtest.h>

#include "platform/graphics/PictureDecoding.h"

int main(int argc, char** argv) {
  ServeAsDecodingChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

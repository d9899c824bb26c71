/*
 * Checks conversion between UTF-8 and code page 932 in both directions, the question mark that
 * replaces what cannot be converted, and the byte length of the character at an offset.
 */
#include <gtest/gtest.h>

#include "platform/sysutils/Cp932.h"

TEST(Cp932, ConvertsBothWaysByTheCodePage) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"quiz", "quiz"},
      {"表", "\x95\x5C"},
      {"春夏秋冬", "\x8F\x74\x89\xC4\x8F\x48\x93\x7E"},
      {"ﾄ", "\xC4"},
      {"　", "\x81\x40"},
      {"ＭＳ Ｐゴシック", "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(AnsiToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Cp932, WhatTheCodePageCannotHoldBecomesQuestionMark) {
  EXPECT_EQ(Utf8ToAnsi("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToAnsi("ü"), "?");
  EXPECT_EQ(Utf8ToAnsi("\xFF" "a"), "?a");
  EXPECT_EQ(AnsiToUtf8("\x81"), "?");          // a lead byte at the end
  EXPECT_EQ(AnsiToUtf8("A\x89"), "A?");        // the first half of 夏
}

TEST(Cp932, CharLengthSkipsTrailBytes) {
  // The literals are split because a hex escape takes in every hex digit that follows it, and B is
  // one.
  std::string s = "A\x95\x5C" "B\x89";
  EXPECT_EQ(Cp932CharLength(s, 0), 1u);
  EXPECT_EQ(Cp932CharLength(s, 1), 2u);
  EXPECT_EQ(Cp932CharLength(s, 3), 1u);
  EXPECT_EQ(Cp932CharLength(s, 4), 1u);  // lone lead byte
}

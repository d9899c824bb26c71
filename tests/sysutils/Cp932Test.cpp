// Code page 932 strings: conversion both ways, lead and trail bytes, and
// what cannot be held.
#include <gtest/gtest.h>
#include <iconv.h>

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
  std::string s = "A\x95\x5C" "B\x89";
  EXPECT_EQ(Cp932CharLength(s, 0), 1u);
  EXPECT_EQ(Cp932CharLength(s, 1), 2u);
  EXPECT_EQ(Cp932CharLength(s, 3), 1u);
  EXPECT_EQ(Cp932CharLength(s, 4), 1u);  // lone lead byte
}

// The compiled-in table against glibc's own code page 932, both ways: every
// double-byte code, and every character of the basic plane (what iconv maps
// only one way, like U+00A5 to 0x5C, counts as not held).
TEST(Cp932, TheTableIsGlibcsCodePage) {
  iconv_t from = iconv_open("UTF-8", "CP932"), to = iconv_open("CP932", "UTF-8");
  ASSERT_NE(from, reinterpret_cast<iconv_t>(-1));
  auto convert = [](iconv_t cd, const std::string& in) -> std::string {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size(), dst_left = sizeof buffer;
    char* dst = buffer;
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return "";
    return std::string(buffer, dst);
  };
  int codes = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string theirs = convert(from, code);
      const char32_t ours = trail == 0x7F ? 0 : Cp932CharToCodePoint(code, 0, 2);
      ASSERT_EQ(ours ? EncodeUtf8(ours) : "", theirs) << std::hex << lead << trail;
      codes += ours != 0;
    }
  }
  EXPECT_EQ(codes, 9604);
  for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string theirs = convert(to, EncodeUtf8(cp));
    if (!theirs.empty() && convert(from, theirs) != EncodeUtf8(cp)) theirs.clear();
    ASSERT_EQ(CodePointToCp932(cp), theirs) << std::hex << static_cast<std::uint32_t>(cp);
  }
  iconv_close(from);
  iconv_close(to);
}

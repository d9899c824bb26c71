// The maker's faces in parts (scripts/make-font-parts.py) and the core's
// rule for which part holds a character (FontPartOf): every character of
// code page 932 that the face holds is in exactly one part, the one the
// rule names, those at a part's edges too; and the parts are the same bytes
// whenever they are made.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sysutils/Cp932.h"
#include "platform/web/BundledFonts.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr char kFace[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::string MakeParts(const TempDir& dir, const std::string& into) {
  const std::string command = "/usr/bin/python3 '" + std::string(TESSARINE_SOURCE_DIR) + "/scripts/make-font-parts.py' '" +
                              (dir / into) + "' '" + kFace + "'";
  return std::system(command.c_str()) == 0 ? dir / into : "";
}

}  // namespace

TEST(FontParts, EveryCharacterIsInTheOnePartTheCoreAsksFor) {
  if (!std::filesystem::exists(kFace)) GTEST_SKIP() << kFace << " is missing";
  TempDir dir;
  const std::string parts = MakeParts(dir, "a");
  ASSERT_FALSE(parts.empty()) << "make-font-parts.py failed";
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face whole, part[5] = {};
  ASSERT_EQ(FT_New_Face(library, kFace, 0, &whole), 0);
  for (int n = 1; n <= 4; ++n) ASSERT_EQ(FT_New_Face(library, (parts + "/ipag-" + std::to_string(n) + ".ttf").c_str(), 0, &part[n]), 0) << n;

  // Every character code page 932 holds: its single bytes and its pairs.
  std::vector<std::string> characters;
  for (int b = 0x20; b <= 0xDF; ++b)
    if (b < 0x7F || b >= 0xA1) characters.push_back(std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    if (IsCp932LeadByte(static_cast<unsigned char>(lead)))
      for (int trail = 0x40; trail <= 0xFC; ++trail)
        if (trail != 0x7F) characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  int checked = 0;
  for (const std::string& bytes : characters) {
    const char32_t c = Cp932CharToCodePoint(bytes, 0, bytes.size());
    if (c == 0 || !FT_Get_Char_Index(whole, c)) continue;  // no character, or none the face draws
    std::vector<int> holding;
    for (int n = 1; n <= 4; ++n)
      if (FT_Get_Char_Index(part[n], c)) holding.push_back(n);
    ASSERT_EQ(holding, std::vector<int>{FontPartOf(c)}) << "U+" << std::hex << static_cast<unsigned>(c);
    ++checked;
  }
  EXPECT_GT(checked, 7000);
  // At the edges of the common kanji: 腕 (98 72) the last, 弌 (98 9F) the
  // first of the rarer ones.
  EXPECT_EQ(FontPartOf(U'腕'), 2);
  EXPECT_EQ(FontPartOf(U'弌'), 3);
  for (FT_Face face : {whole, part[1], part[2], part[3], part[4]}) FT_Done_Face(face);
  FT_Done_FreeType(library);

  // Made again: the same bytes (the site's cache follows its files' bytes).
  const std::string again = MakeParts(dir, "b");
  ASSERT_FALSE(again.empty());
  for (int n = 1; n <= 4; ++n) {
    const std::string file = "/ipag-" + std::to_string(n) + ".ttf";
    EXPECT_EQ(ReadBytes(again + file), ReadBytes(parts + file)) << file;
  }
}

// The classic page byte for byte: its lines, the second page's own lines,
// a page that cannot be created, and the base name escaped for the script
// and the address.
#include <gtest/gtest.h>

#include "export/PageName.h"
#include "export/ClassicPage.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FaultInjectingFileSystem.h"
#include "tests/support/TestSupport.h"

TEST(ClassicPage, OrdinaryNamesGiveThePageByteForByte) {
  struct Case {
    const char* name;
    const char* fixture;
  } cases[] = {{"quiz", "page-quiz.htm"}, {"my quiz", "page-my-quiz.htm"}, {"表", "page-hyo.htm"}};
  for (const Case& c : cases) {
    // A fresh folder for each case, so that no page meets files left by the one before.
    TempDir dir;
    WriteClassicPage(TestEnv().Files(), dir / c.name);
    std::string page = ReadBytes(dir / (std::string(c.name) + ".htm"));
    EXPECT_EQ(page, Fixture(c.fixture)) << c.name;
    EXPECT_TRUE(page.ends_with("</HTML>\r\n"));
  }
}

TEST(ClassicPage, SecondPageHoldsOnlyItsOwnLines) {
  TempDir dir;
  WriteClassicPage(TestEnv().Files(), dir / "quiz");
  WriteClassicPage(TestEnv().Files(), dir / "quiz2");
  std::string second = ReadBytes(dir / "quiz2.htm");
  // The exact difference in size catches a line gained or lost in just one of the pages, which the
  // two searches below could miss.
  EXPECT_EQ(second.size(), ReadBytes(dir / "quiz.htm").size() + 17);
  EXPECT_EQ(second.find("\"quiz1.jpg\""), std::string::npos);
  EXPECT_NE(second.find("ImgName = \"quiz2\";\r\n"), std::string::npos);
}

TEST(ClassicPage, APageThatCannotBeCreatedIsNotWritten) {
  TempDir dir;
  FaultInjectingFileSystem fs(TestEnv().Files());
  // The predicate holds for every path, so the first file the export tries to create is already
  // refused.
  fs.DenyCreate([](const std::string&) { return true; });
  EXPECT_THROW(WriteClassicPage(fs, dir / "quiz"), EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(dir / "quiz.htm"));
}

TEST(PageName, EscapesWhatWouldBreakTheScriptOrTheAddress) {
  // Posix names are read as UTF-8. A character that code page 932 holds enters the page as its
  // bytes there, 表 as 0x95 0x5C; one it lacks enters as its escaped UTF-8 bytes, ü as %C3%BC. The
  // percent sign is escaped too, so a name that already contains %20 becomes %2520 and decodes
  // back to itself.
  struct Case {
    std::string name;
    std::string in_page;
  } posix[] = {
      {"quiz", "quiz"},
      {"my quiz", "my quiz"},
      {"表", "\x95\x5C"},
      {"it's", "it%27s"},
      {"a#b", "a%23b"},
      {"a:b", "a%3Ab"},
      {"50%20off", "50%2520off"},
      {"100%", "100%25"},
      {"q?\"\\<>&", "q%3F%22%5C%3C%3E%26"},
      {"tab\tnl\n\x7F", "tab%09nl%0A%7F"},
      {"ü", "%C3%BC"},
      {"😀", "%F0%9F%98%80"},
      {"bad\xFF" "byte", "bad%FFbyte"},
      {"\xE8\xA1", "%E8%A1"},  // a cut-off sequence
      {"ﾄ", "\xC4"},
  };
  for (const Case& c : posix) EXPECT_EQ(BaseNameForPage(c.name, PathStyle::Posix), c.in_page) << c.name;

  // Windows names are code page 932 bytes already, so 0xC4 is a whole character and passes
  // unchanged, while 0x81 with nothing after it is half of one and is escaped. A byte-by-byte
  // search for backslashes would break the first case.
  Case windows[] = {
      {"\x95\x5C", "\x95\x5C"},  // 表: its 0x5C is no backslash
      {"it's", "it%27s"},
      {"a\x81", "a%81"},         // a lone lead byte
      {"\xC4", "\xC4"},
  };
  for (const Case& c : windows) EXPECT_EQ(BaseNameForPage(c.name, PathStyle::Windows), c.in_page) << c.name;
}

// The export's names from the chosen file (base, folder, tile prefix) under
// Windows' and POSIX's rules, the names portable everywhere, and the file
// name's extension taken from the name alone.
#include <gtest/gtest.h>

#include "export/ExportNames.h"
#include "platform/sysutils/Cp932.h"

namespace {

// The folder is the chosen path without its extension, and the prefix is the folder, a separator
// and the base once more; a tile's name is the prefix followed by its number and .jpg.
struct NamesCase {
  std::string chosen;
  std::string base;
  std::string folder;
  std::string prefix;
};

void ExpectNames(const std::vector<NamesCase>& cases, PathStyle style) {
  for (const NamesCase& c : cases) {
    ExportNames names = DeriveExportNames(c.chosen, style);
    EXPECT_EQ(names.base, c.base) << c.chosen;
    EXPECT_EQ(names.folder, c.folder) << c.chosen;
    EXPECT_EQ(names.prefix, c.prefix) << c.chosen;
  }
}

// Splitting at each 0x5C byte would cut this character in two and leave an empty base, so the
// Windows style has to step over whole characters.
const std::string kHyo = "\x95\x5C";  // 表, whose second byte is a backslash

}  // namespace

// Only the last extension goes, and dots in folder names do not count. The name .htm has an empty
// base, so its folder ends in a separator and its prefix in two. A colon separates as well:
// C:quiz.htm has the base quiz.
TEST(ExportNames, WindowsRules) {
  ExpectNames(
      {
          {R"(C:\web\quiz.htm)", "quiz", R"(C:\web\quiz)", R"(C:\web\quiz\quiz)"},
          {R"(C:\web\quiz)", "quiz", R"(C:\web\quiz)", R"(C:\web\quiz\quiz)"},
          {R"(C:\web\my.quiz.html)", "my.quiz", R"(C:\web\my.quiz)", R"(C:\web\my.quiz\my.quiz)"},
          {R"(C:\my.web\quiz.htm)", "quiz", R"(C:\my.web\quiz)", R"(C:\my.web\quiz\quiz)"},
          {R"(C:\web\.htm)", "", R"(C:\web\)", R"(C:\web\\)"},
          {"C:\\web\\" + kHyo + ".htm", kHyo, "C:\\web\\" + kHyo, "C:\\web\\" + kHyo + "\\" + kHyo},
          {"C:quiz.htm", "quiz", "C:quiz", "C:quiz\\quiz"},
      },
      PathStyle::Windows);
}

// Windows paths as the program holds them: UTF-8, any name Windows holds,
// separated by backslash, slash or colon.
TEST(ExportNames, WindowsUnicodeRules) {
  // A slash is accepted as a separator in the chosen path, but the prefix is still joined with a
  // backslash.
  ExpectNames(
      {
          {R"(C:\web\quiz.htm)", "quiz", R"(C:\web\quiz)", R"(C:\web\quiz\quiz)"},
          {"C:\\web\\表.htm", "表", "C:\\web\\表", "C:\\web\\表\\表"},
          {"C:\\春〜夏\\ソ.htm", "ソ", "C:\\春〜夏\\ソ", "C:\\春〜夏\\ソ\\ソ"},  // 〜 and ソ: no byte a backslash
          {"C:/web/café.html", "café", "C:/web/café", "C:/web/café\\café"},
          {"C:\\😀.htm", "😀", "C:\\😀", "C:\\😀\\😀"},
          {"C:quiz.htm", "quiz", "C:quiz", "C:quiz\\quiz"},
      },
      PathStyle::WindowsUnicode);
}

// Here only the slash separates; a backslash is an ordinary character and stays in the base.
TEST(ExportNames, PosixRules) {
  ExpectNames(
      {
          {"/web/quiz.htm", "quiz", "/web/quiz", "/web/quiz/quiz"},
          {"/web/quiz", "quiz", "/web/quiz", "/web/quiz/quiz"},
          {"/web/my.quiz.html", "my.quiz", "/web/my.quiz", "/web/my.quiz/my.quiz"},
          {"/my.web/quiz.htm", "quiz", "/my.web/quiz", "/my.web/quiz/quiz"},
          {"/web/.htm", "", "/web/", "/web//"},
          {"/web/表.htm", "表", "/web/表", "/web/表/表"},
          {"/web/back\\slash.htm", "back\\slash", "/web/back\\slash", "/web/back\\slash/back\\slash"},
      },
      PathStyle::Posix);
}

TEST(ExportNames, PortableNamesAreThoseWindowsAndMacOSHold) {
  // CONSOLE and COM0 merely resemble the reserved device names and are accepted.
  for (const char* good : {"quiz", "my quiz", "表", "a.b", "春夏秋冬", "CONSOLE", "COM0", "50%", "a#b", "it's"})
    EXPECT_TRUE(IsPortableBaseName(good)) << good;
  // Device names are refused in either case and also with an extension, as in aux.txt. A leading
  // dot, a trailing dot or space, and control characters are refused too.
  for (const char* bad : {"", ".", "..", ".hidden", "dot.", "space ", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b",
                          "a\\b", "a/b", "tab\tname", "del\x7F", "CON", "nul", "Com1", "LPT9", "aux.txt", "PRN "})
    EXPECT_FALSE(IsPortableBaseName(bad)) << bad;
}

// The extension keeps its dot and its case. A dot in a folder name must not count, or a file
// called jpg in a.b would seem to have an extension.
TEST(PathPieces, ExtensionIsTakenFromTheFileNameOnly) {
  EXPECT_EQ(ExtractFileExt(R"(C:\web\photo.JPG)", PathStyle::Windows), ".JPG");
  EXPECT_EQ(ExtractFileExt(R"(C:\a.b\jpg)", PathStyle::Windows), "");
  EXPECT_EQ(ExtractFileExt("/a.b/jpg", PathStyle::Posix), "");
  EXPECT_EQ(ExtractFileExt("/a/photo.jpeg", PathStyle::Posix), ".jpeg");
  EXPECT_EQ(ExtractFileName("C:\\" + kHyo, PathStyle::Windows), kHyo);
}

// The single-line field's rule for typed, pasted and dropped text.
#include <gtest/gtest.h>

#include "platform/controls/SingleLineText.h"

TEST(SingleLine, PastedLinesKeepTheFirstLineAndDropControlCharacters) {
  struct Case {
    std::u16string before, after, kept;
    int cursor;
  } cases[] = {
      {u"", u"ab", u"ab", 2},
      {u"", u"春夏\r\n秋冬", u"春夏", 2},
      {u"XY", u"Xa\nbY", u"XaY", 2},  // the text after the cursor stays
      {u"", u"a\tb\x7F\x01" u"c", u"abc", 3},
      {u"", u"\nlater", u"", 0},
      {u"abc", u"ac", u"ac", 1},  // deleting keeps what is left
      {u"ab", u"ab\u2028cd", u"ab", 2},
      {u"", u"a\u0085b", u"a", 1},
      // A doubled character: the common start and end overlap, and the
      // edit is what is left of them, counted once.
      {u"aa", u"a", u"a", 1},
      {u"ああ", u"あ", u"あ", 1},
      {u"a", u"aa", u"aa", 2},
      {u"abab", u"ab", u"ab", 2},
  };
  for (const Case& c : cases) {
    const SingleLineEdit kept = KeepSingleLine(c.before, c.after);
    EXPECT_TRUE(kept.text == c.kept) << testing::PrintToString(c.after.size());
    EXPECT_EQ(kept.cursor, c.cursor);
  }
}

#pragma once
// The rule of a single-line text field, for every toolkit: of an edit that
// turned `before` into `after` (typing, pasting, dropping), the inserted text
// up to its first line break (CR, LF, NEL, the line and paragraph
// separators), without control characters; the text around the insertion
// as it was. The cursor goes after the kept insertion.
#include <string>
#include <string_view>

struct SingleLineEdit {
  std::u16string text;
  int cursor = 0;
};

SingleLineEdit KeepSingleLine(std::u16string_view before, std::u16string_view after);

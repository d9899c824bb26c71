#pragma once
// The rule of a single-line text field, for every toolkit: of an edit that
// turned `before` into `after` (typing, pasting, dropping), the inserted text
// up to its first line break (CR, LF, NEL, the line and paragraph
// separators), without control characters; the text around the insertion
// as it was. The cursor goes after the kept insertion.
#include <optional>
#include <string>
#include <string_view>

struct SingleLineEdit {
  std::u16string text;
  int cursor = 0;
};

SingleLineEdit KeepSingleLine(std::u16string_view before, std::u16string_view after);

// The same rule for a text given whole, as typed into an empty field (the
// exporter's --text): UTF-8 up to its first line break, without control
// characters; nothing when `utf8` is not UTF-8.
std::optional<std::string> KeepFirstLine(std::string_view utf8);

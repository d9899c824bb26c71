/*
 * Trims what `before` and `after` share at both ends and filters only the span between, so text
 * outside that span stays even where it holds control characters.
 */
#include "platform/controls/SingleLineText.h"

namespace {

bool EndsLine(char16_t c) { return c == u'\r' || c == u'\n' || c == 0x85 || c == 0x2028 || c == 0x2029; }
bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

}  // namespace

SingleLineEdit KeepSingleLine(std::u16string_view before, std::u16string_view after) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  // The suffix may not reach back into the prefix: from "aa" to "aaa" the prefix takes 2, the
  // suffix 0, and the insertion is one "a".
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  std::u16string kept;
  for (char16_t c : after.substr(prefix, after.size() - prefix - suffix)) {
    // Tested before IsControl, which also matches CR, LF and 0x85: dropping those as controls
    // would join the following lines on.
    if (EndsLine(c)) break;
    if (!IsControl(c)) kept += c;
  }
  SingleLineEdit edit;
  edit.text = std::u16string(after.substr(0, prefix)) + kept + std::u16string(after.substr(after.size() - suffix));
  edit.cursor = static_cast<int>(prefix + kept.size());
  return edit;
}

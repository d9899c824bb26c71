/*
 * Reduces entered text to a single line without control characters. KeepSingleLine finds the
 * inserted part by comparing the text before and after an edit and filters only that;
 * KeepFirstLine filters a whole UTF-8 text. Both share the two character tests.
 */
#include "platform/controls/SingleLineText.h"

#include "platform/sysutils/Cp932.h"

namespace {

bool EndsLine(char32_t c) { return c == U'\r' || c == U'\n' || c == 0x85 || c == 0x2028 || c == 0x2029; }
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

}  // namespace

SingleLineEdit KeepSingleLine(std::u16string_view before, std::u16string_view after) {
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  // The suffix may not overlap the prefix: from "aa" to "aaa" the prefix takes 2, the suffix 0,
  // and the last "a" counts as inserted, with the cursor at 3.
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  std::u16string kept;
  for (char16_t c : after.substr(prefix, after.size() - prefix - suffix)) {
    if (EndsLine(c)) break;
    // Surrogate halves match neither test, so pairs pass through whole.
    if (!IsControl(c)) kept += c;
  }
  SingleLineEdit edit;
  edit.text = std::u16string(after.substr(0, prefix)) + kept + std::u16string(after.substr(after.size() - suffix));
  edit.cursor = static_cast<int>(prefix + kept.size());
  return edit;
}

std::optional<std::string> KeepFirstLine(std::string_view utf8) {
  std::string kept;
  bool ended = false;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, at);
    if (length == 0) return std::nullopt;  // (the rest must still be UTF-8)
    const char32_t c = DecodeUtf8(utf8, at, length);
    ended = ended || EndsLine(c);
    if (!ended && !IsControl(c)) kept.append(utf8.substr(at, length));
    at += length;
  }
  return kept;
}

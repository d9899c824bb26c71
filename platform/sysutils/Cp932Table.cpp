// Code page 932 characters and Unicode through the code page's own tables,
// compiled in both ways: the same on every platform, and nothing to load or
// build at start.
#include <algorithm>

#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/Cp932Table.inc"

namespace {

int LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F; }
int TrailIndex(unsigned char trail) { return trail < 0x7F ? trail - 0x40 : trail - 0x41; }
}  // namespace

char32_t Cp932CharToCodePoint(std::string_view text, size_t pos, size_t length) {
  const unsigned char first = text[pos];
  if (length == 1 && first < 0x80) return first;
  if (length == 1 && first >= 0xA1 && first <= 0xDF) return 0xFF61 + (first - 0xA1);
  if (length != 2 || !IsCp932LeadByte(first)) return 0;
  const unsigned char second = text[pos + 1];
  if (second < 0x40 || second > 0xFC || second == 0x7F) return 0;
  return kCp932ToUnicode[LeadIndex(first) * kCp932Trails + TrailIndex(second)];
}

AnsiString CodePointToCp932(char32_t code_point) {
  if (code_point < 0x80) return AnsiString(1, static_cast<char>(code_point));
  if (code_point >= 0xFF61 && code_point <= 0xFF9F) return AnsiString(1, static_cast<char>(0xA1 + code_point - 0xFF61));
  if (code_point > 0xFFFF) return {};
  const char16_t* end = kUnicodeSorted + kUnicodeToCp932Size;
  const char16_t* it = std::lower_bound(kUnicodeSorted, end, static_cast<char16_t>(code_point));
  if (it == end || *it != code_point) return {};
  const unsigned code = kCp932OfUnicode[it - kUnicodeSorted];
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

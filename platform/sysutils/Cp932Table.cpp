// Code page 932 characters and Unicode through the code page's own table,
// compiled in: the same on every platform that has no code page 932 of its
// own, and nothing to load at start.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sysutils/Cp932.h"
#include "platform/sysutils/Cp932Table.inc"

namespace {

int LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F; }
int TrailIndex(unsigned char trail) { return trail < 0x7F ? trail - 0x40 : trail - 0x41; }
unsigned char LeadOf(int index) { return static_cast<unsigned char>(index < 0x1F ? 0x81 + index : 0xE0 + index - 0x1F); }
unsigned char TrailOf(int index) { return static_cast<unsigned char>(index < 0x3F ? 0x40 + index : 0x41 + index); }

// Unicode to double-byte codes, sorted. Where several codes give one
// character, the lowest wins, but codes of the NEC selection of IBM's
// extensions (lead bytes 0xED and 0xEE) lose to IBM's own, as Windows has it.
const std::vector<std::pair<char16_t, std::uint16_t>>& FromUnicode() {
  static const auto table = [] {
    std::vector<std::pair<char16_t, std::uint16_t>> pairs;
    for (int l = 0; l < kCp932Leads; ++l)
      for (int t = 0; t < kCp932Trails; ++t)
        if (char16_t u = kCp932ToUnicode[l * kCp932Trails + t])
          pairs.push_back({u, static_cast<std::uint16_t>(LeadOf(l) << 8 | TrailOf(t))});
    auto rank = [](std::uint16_t code) { return std::pair(code >> 8 == 0xED || code >> 8 == 0xEE, code); };
    std::sort(pairs.begin(), pairs.end(),
              [&](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : rank(a.second) < rank(b.second); });
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                pairs.end());
    return pairs;
  }();
  return table;
}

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
  const auto& table = FromUnicode();
  auto it = std::lower_bound(table.begin(), table.end(), std::pair(static_cast<char16_t>(code_point), std::uint16_t{0}));
  if (it == table.end() || it->first != code_point) return {};
  return {static_cast<char>(it->second >> 8), static_cast<char>(it->second & 0xFF)};
}

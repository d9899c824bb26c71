/*
 * Converts text between UTF-8 and code page 932 one character at a time. Each direction measures
 * the character at the current position, turns it into a code point, encodes that for the other
 * side and moves on by the measured length. Input that cannot be converted yields "?" and the walk
 * still advances, so both loops end on any input.
 */
#include "platform/sysutils/Cp932.h"

namespace {

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

size_t Cp932CharLength(std::string_view text, size_t pos) {
  // A lead byte at the end of the text, or before an invalid trail byte, counts as one byte, so
  // the byte after it is read afresh.
  if (pos + 1 < text.size() && IsCp932LeadByte(text[pos]) && IsTrailByte(text[pos + 1])) return 2;
  return 1;
}

size_t Utf8SequenceLength(std::string_view text, size_t pos) {
  unsigned char b = text[pos];
  size_t length;
  char32_t min;
  if (b < 0x80) return 1;
  // The smallest code point that needs this length; it exposes overlong forms, such as E0 80 80,
  // which decodes to 0, below 0x800.
  if (b >= 0xC2 && b <= 0xDF) length = 2, min = 0x80;
  else if (b >= 0xE0 && b <= 0xEF) length = 3, min = 0x800;
  else if (b >= 0xF0 && b <= 0xF4) length = 4, min = 0x10000;
  else return 0;
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
  char32_t cp = DecodeUtf8(text, pos, length);
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

char32_t DecodeUtf8(std::string_view text, size_t pos, size_t length) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // The mask strips the length bits from the first byte. E3 81 82 gives 3, 1 and 2, joined six
  // bits at a time into 0x3042. The sequence must already have been checked for length.
  char32_t cp = static_cast<unsigned char>(text[pos]) & kLeadMask[length];
  for (size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  return cp;
}

std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
  AnsiString out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t length = Utf8SequenceLength(utf8, pos);
    if (length == 0) {
      out += '?';
      // Only one byte is skipped, so a valid character right after a broken one is kept; a
      // sequence cut short may give several "?".
      ++pos;
      continue;
    }
    // Plain ASCII runs need no converter.
    if (length == 1) {
      out += utf8[pos++];
      continue;
    }
    const AnsiString converted = CodePointToCp932(DecodeUtf8(utf8, pos, length));
    out += converted.empty() ? AnsiString("?") : converted;
    pos += length;
  }
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() * 3 / 2);
  size_t pos = 0;
  while (pos < ansi.size()) {
    size_t length = Cp932CharLength(ansi, pos);
    char32_t cp = Cp932CharToCodePoint(ansi, pos, length);
    // Zero means both "no character" and a real NUL, so the source byte decides which it is.
    out += cp == 0 && ansi[pos] != '\0' ? std::string("?") : EncodeUtf8(cp);
    pos += length;
  }
  return out;
}

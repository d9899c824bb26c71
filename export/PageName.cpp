/*
 * Encodes a base name for the two pages: BaseNameForPage keeps what code page 932 can hold for the
 * classic page, BaseNameForUrl leaves only ASCII for the modern one.
 */
#include "export/PageName.h"

namespace {

// The percent sign is included so that a name holding "%41" becomes "%2541" and is not read back
// as "A".
bool NeedsEscape(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return true;
  return std::u32string_view(U"%#?:'\"\\<>&").find(cp) != std::u32string_view::npos;
}

void AppendPercentEncoded(AnsiString& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
}

AnsiString FromUtf8Name(std::string_view name) {
  AnsiString out;
  size_t pos = 0;
  while (pos < name.size()) {
    size_t length = Utf8SequenceLength(name, pos);
    // Length 0 marks a byte that starts no valid sequence; stepping over just that byte lets the
    // next character be read properly.
    if (length == 0) {
      AppendPercentEncoded(out, name.substr(pos, 1));
      ++pos;
      continue;
    }
    std::string_view bytes = name.substr(pos, length);
    char32_t cp = DecodeUtf8(name, pos, length);
    pos += length;
    AnsiString in_code_page = NeedsEscape(cp) ? AnsiString() : CodePointToCp932(cp);
    if (in_code_page.empty())
      AppendPercentEncoded(out, bytes);
    else
      out += in_code_page;
  }
  return out;
}

AnsiString FromCp932Name(std::string_view name) {
  AnsiString out;
  size_t pos = 0;
  while (pos < name.size()) {
    // Goes by whole characters, as a second byte can look like ASCII: 表 is 95 5C, and its 5C is no
    // backslash.
    size_t length = Cp932CharLength(name, pos);
    std::string_view bytes = name.substr(pos, length);
    char32_t cp = Cp932CharToCodePoint(name, pos, length);
    pos += length;
    // Code point 0 means an invalid character, except for a real NUL byte, which NeedsEscape
    // catches next.
    if (cp == 0 && bytes[0] != '\0')
      AppendPercentEncoded(out, bytes);
    else if (NeedsEscape(cp))
      AppendPercentEncoded(out, EncodeUtf8(cp));
    else
      out += bytes;
  }
  return out;
}

}  // namespace

AnsiString BaseNameForPage(std::string_view name, PathStyle style) {
  return style == PathStyle::Windows ? FromCp932Name(name) : FromUtf8Name(name);
}

std::string BaseNameForUrl(std::string_view name, PathStyle style) {
  const std::string bytes = style == PathStyle::Windows ? AnsiToUtf8(name) : std::string(name);
  std::string out;
  for (unsigned char b : bytes) {
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~')
      out += static_cast<char>(b);
    else
      AppendPercentEncoded(out, std::string_view(reinterpret_cast<const char*>(&b), 1));
  }
  return out;
}

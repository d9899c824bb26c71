/*
 * Walks the text one UTF-8 sequence at a time, checking each before it is decoded, and builds the
 * kept message as it goes.
 */
#include "export/SenderMessage.h"

#include "platform/sysutils/Cp932.h"

namespace {

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::optional<std::string> KeepSenderMessage(std::string_view utf8) {
  std::string kept;
  int characters = 0;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, at);
    if (length == 0) return std::nullopt;
    const char32_t c = DecodeUtf8(utf8, at, length);
    const size_t next = at + length;
    if (characters == kSenderMessageMaxCharacters) {  // the rest is cut, but must still be UTF-8
      at = next;
      continue;
    }
    if (IsLineBreak(c)) {
      kept += '\n';
      ++characters;
      // CR LF is one break, so both are stepped over: "a", CR LF, "b" counts three characters.
      at = (c == U'\r' && next < utf8.size() && utf8[next] == '\n') ? next + 1 : next;
      continue;
    }
    // Line breaks are tested first because LF, CR and 0x85 are controls too.
    if (!IsControl(c)) {
      kept.append(utf8.substr(at, length));
      ++characters;
    }
    at = next;
  }
  return kept;
}

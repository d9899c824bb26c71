#include "export/SenderMessage.h"

#include <utf8proc.h>

#include "platform/sysutils/Cp932.h"

namespace {

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// What is trimmed around a message: line breaks (LF once kept) and spaces.
bool IsSpace(char32_t c) {
  return c == U'\n' || utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS;
}

// Walks a kept message (valid UTF-8) character by character.
class Characters {
 public:
  explicit Characters(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ >= text_.size(); }
  size_t At() const { return at_; }
  char32_t Peek() const { return DecodeUtf8(text_, at_, Utf8SequenceLength(text_, at_)); }
  void Next() { at_ += Utf8SequenceLength(text_, at_); }
  // Past the spaces and line breaks from here.
  void SkipSpaces() {
    while (!AtEnd() && IsSpace(Peek())) Next();
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Counts grapheme clusters as they begin (UAX #29, through utf8proc).
class Clusters {
 public:
  // Whether `c` begins a new cluster.
  bool Begins(char32_t c) {
    const auto code = static_cast<utf8proc_int32_t>(c);
    const bool begins = previous_ < 0 || utf8proc_grapheme_break_stateful(previous_, code, &state_);
    previous_ = code;
    return begins;
  }

 private:
  utf8proc_int32_t previous_ = -1, state_ = 0;
};

// Where a kept message's `limit`th cluster ends, and how many it holds up to
// there.
std::pair<size_t, int> CutAfter(std::string_view kept, int limit) {
  Characters walk(kept);
  walk.SkipSpaces();
  Clusters clusters;
  int count = 0;
  for (; !walk.AtEnd(); walk.Next()) {
    if (clusters.Begins(walk.Peek())) {
      if (count == limit) break;
      ++count;
    }
  }
  return {walk.At(), count};
}

}  // namespace

std::optional<std::string> KeepSenderMessage(std::string_view utf8) {
  std::string kept;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, at);
    if (length == 0) return std::nullopt;
    const char32_t c = DecodeUtf8(utf8, at, length);
    const size_t next = at + length;
    if (IsLineBreak(c)) {
      kept += '\n';
      at = (c == U'\r' && next < utf8.size() && utf8[next] == '\n') ? next + 1 : next;
      continue;
    }
    if (!IsControl(c)) kept.append(utf8.substr(at, length));
    at = next;
  }
  kept.resize(CutAfter(kept, kSenderMessageMaxCharacters).first);
  return kept;
}

int SenderMessageCharacters(std::string_view kept) { return CutAfter(kept, -1).second; }

std::string_view SenderMessageShown(std::string_view kept) {
  Characters walk(kept);
  walk.SkipSpaces();
  const size_t first = walk.At();
  size_t end = first;
  while (!walk.AtEnd()) {
    const bool space = IsSpace(walk.Peek());
    walk.Next();
    if (!space) end = walk.At();
  }
  return kept.substr(first, end - first);
}

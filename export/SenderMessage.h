#pragma once
// The sender's message: a few words for whoever solves the modern puzzle,
// shown with the whole picture once it is solved. One paragraph of at most
// 200 characters (code points) of UTF-8: a line break (CR LF, CR, LF, NEL,
// the line and paragraph separators) is kept as LF and counts as one
// character; every other control character is dropped; what follows the
// 200th character is cut. The page carries it as text, never as markup.
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kSenderMessageMaxCharacters = 200;

// The message as the page carries it; nothing when `utf8` is not UTF-8.
std::optional<std::string> KeepSenderMessage(std::string_view utf8);

#pragma once
// The sender's message: a few words for whoever solves the modern puzzle,
// shown with the whole picture once it is solved. One paragraph of UTF-8: a
// line break (CR LF, CR, LF, NEL, the line and paragraph separators) is kept
// as LF; every other control character is dropped. It holds at most 200
// characters as people see them (grapheme clusters: a flag, a family emoji,
// a letter with its accents, a Hangul syllable each count once and are never
// split), counted from its first character that is not a space or a line
// break; what follows the 200th is cut. The page shows it without the
// spaces and line breaks around it, as text, never as markup.
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kSenderMessageMaxCharacters = 200;

// The message as typed and kept (what an edit of the field leaves, and what
// the puzzle carries); nothing when `utf8` is not UTF-8.
std::optional<std::string> KeepSenderMessage(std::string_view utf8);

// How many characters a kept message counts, as the cut counts them.
int SenderMessageCharacters(std::string_view kept);

// A kept message as the page shows it: without the spaces (U+0020, U+3000
// and every other space separator) and line breaks around it.
std::string_view SenderMessageShown(std::string_view kept);

/*
 * Walks the UTF-8 text by character, counting code page 932 bytes against the stamp's eight, and
 * notes what turns into "?" and what is left over.
 */
#include "document/StampNotes.h"

#include <algorithm>

#include "document/PuzzleDocument.h"
#include "platform/sysutils/Cp932.h"

std::vector<std::string> StampNotes(std::string_view utf8) {
  std::string unknown, beyond;
  size_t bytes = 0;
  for (size_t at = 0; at < utf8.size();) {
    // At least one byte, so a zero length cannot stall the loop.
    const size_t length = std::max<size_t>(1, Utf8SequenceLength(utf8, at));
    if (bytes >= kStampBytes) {
      // Four kanji fill 8 bytes; a fifth and everything after it land here, unconverted.
      beyond = utf8.substr(at);
      break;
    }
    const std::string_view character = utf8.substr(at, length);
    const AnsiString stamped = Utf8ToAnsi(character);
    // A "?" the user typed converts to itself and is not reported.
    if (stamped == "?" && character != "?") unknown += character;
    bytes += stamped.size();
    at += length;
  }
  std::vector<std::string> notes;
  if (!unknown.empty()) notes.push_back("「" + unknown + "」は使えない文字なので「?」になります");
  if (!beyond.empty()) notes.push_back("「" + beyond + "」は入りません（全角 4 文字・半角 8 文字まで）");
  return notes;
}

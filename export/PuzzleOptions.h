#pragma once
// What kind of puzzle the export writes: the classic page (4 x 4, the blank
// tile, the 133-line page) or the modern one, with its grid of 3 to 6 tiles a
// side, if asked tile numbers, if asked as one file to send, its tiles
// inside, and the sender's message (all kept, unused, while the classic page
// is chosen). The defaults are the classic puzzle.
#include <string>

enum class PageKind { kClassic, kModern };

struct PuzzleOptions {
  PageKind page = PageKind::kClassic;
  int grid = 4;
  bool numbers = false;
  // The modern page alone, NAME.htm where the folder would be, its tiles
  // inside it.
  bool single_file = false;
  // Shown once the puzzle is solved, as KeepSenderMessage keeps it (UTF-8);
  // empty for none. Kept while the program runs, never in the settings: a
  // word for one friend is not for the next.
  std::string message;

  static constexpr int kMinGrid = 3;
  static constexpr int kMaxGrid = 6;
  friend bool operator==(const PuzzleOptions&, const PuzzleOptions&) = default;
};

class SettingsStore;

// The options as last chosen, from `store`; what it lacks or holds in a form
// it should not falls back to the defaults.
PuzzleOptions LoadPuzzleOptions(SettingsStore& store);
void SavePuzzleOptions(SettingsStore& store, const PuzzleOptions& options);

/*
 * Keeps the puzzle choices in the settings store as four text values, read back one by one, so a
 * bad value costs only its own field its default. The message is neither written nor read.
 */
#include "export/PuzzleOptions.h"

#include "platform/sysutils/SettingsStore.h"

namespace {
constexpr const char* kPage = "puzzle/page";
constexpr const char* kGrid = "puzzle/grid";
constexpr const char* kNumbers = "puzzle/numbers";
constexpr const char* kSingleFile = "puzzle/single-file";
}  // namespace

PuzzleOptions LoadPuzzleOptions(SettingsStore& store) {
  PuzzleOptions options;
  if (store.Read(kPage, "classic") == "modern") options.page = PageKind::kModern;
  const std::string grid = store.Read(kGrid, "4");
  // Exactly one character is taken: "6" passes, while "10" and an empty value fail on the size
  // before grid[0] is read.
  if (grid.size() == 1 && grid[0] - '0' >= PuzzleOptions::kMinGrid && grid[0] - '0' <= PuzzleOptions::kMaxGrid)
    options.grid = grid[0] - '0';
  options.numbers = store.Read(kNumbers, "false") == "true";
  options.single_file = store.Read(kSingleFile, "false") == "true";
  return options;
}

void SavePuzzleOptions(SettingsStore& store, const PuzzleOptions& options) {
  store.Write(kPage, options.page == PageKind::kModern ? "modern" : "classic");
  store.Write(kGrid, std::to_string(options.grid));
  store.Write(kNumbers, options.numbers ? "true" : "false");
  store.Write(kSingleFile, options.single_file ? "true" : "false");
}

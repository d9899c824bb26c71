#pragma once
// Writing a puzzle's files from the canvas, for the window, the command-line
// exporter and the maker alike (all through the puzzle document's export):
//   the classic puzzle: sixteen tiles of the canvas's square, 90 x 90, in
//   reading order, and a yellow blank tile 0, cut through a scratch tile
//   as the window's design cuts them, and the classic page;
//   the modern puzzle: N x N tiles cut from the canvas drawn again at the
//   board's size (the picture from its own detail, the text from the font)
//   and its page, beside them or, as one file to send, with them inside.
// Files are written through `files`; the caller takes back what was made
// should anything fail.
#include <cstdint>
#include <string>

#include "export/BoardSize.h"
#include "export/ExportNames.h"
#include "export/PuzzleOptions.h"
#include "platform/graphics/TPicture.h"
#include "platform/graphics/PictureFrame.h"
#include "platform/graphics/Types.h"
#include "platform/sysutils/FileSystem.h"

// Tile n (from 1, in reading order) of a grid of `grid` tiles a side on a
// board `board` pixels wide.
TRect TileRect(int n, int grid, int board = kCanvasSide);

// The classic tiles of `canvas` (which holds a raster), cut through
// `scratch` (made white at a tile's size at first use, and kept), saved as
// PREFIX1.jpg to PREFIX16.jpg and the blank PREFIX0.jpg.
void WriteClassicTiles(FileSystem& files, TPicture& canvas, TPicture& scratch, const std::string& prefix);

// Whether `options` make one file to send (the modern page alone).
bool ExportsOneFile(const PuzzleOptions& options);

// Where the export of `names` goes: the folder made, or for one file its
// place found free; what went wrong otherwise (kExists, kBadName: the name
// is what is wrong).
FileError PrepareExport(FileSystem& files, const ExportNames& names, const PuzzleOptions& options);

// What a modern export made besides its files.
struct ModernPuzzleWritten {
  // Every tile looks the same (a blank canvas, a plain colour): the page
  // says there is nothing to solve, and so should whoever made it, with
  // NothingToSolveWarning.
  bool nothing_to_solve = false;
};
AnsiString NothingToSolveWarning();

// The modern puzzle of `canvas` as `options` say, its board starting from
// the shuffle of `seed`: into the folder of `names`, or as the one file
// beside it (SingleFilePath). A framed picture's tiles come from `framing`'s
// square drawn at the board's size.
ModernPuzzleWritten WriteModernPuzzle(FileSystem& files, TPicture& canvas, const PictureFrame* framing,
                                      const ExportNames& names, const PuzzleOptions& options, std::uint64_t seed);

// The one file's path: beside the name chosen, where the folder would be.
std::string SingleFilePath(const ExportNames& names);

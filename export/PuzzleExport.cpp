/*
 * Cuts the canvas into JPEG tiles and, for the modern puzzle, writes the page as well.
 * PrepareExport comes first, since it makes the folder that separate files go into. The classic
 * tiles pass one by one through a scratch picture. The modern ones are cut from the canvas redrawn
 * at board size, and their encoded bytes then feed the addresses, the looks, the key and, through
 * the looks, the shuffle. TileRect serves both, at different board widths.
 */
#include "export/PuzzleExport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "export/BoardShuffle.h"
#include "export/ModernPage.h"
#include "export/PageName.h"
#include "export/PuzzleKey.h"
#include "export/TileLooks.h"
#include "platform/graphics/DrawLarger.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/formats/JpegEncoder.h"
#include "platform/graphics/TJPEGImage.h"

namespace {

constexpr int kClassicTile = kCanvasSide / 4;

// The scratch tile's surface: its raster made white at a tile's size at
// first use.
TCanvas& Scratch(TPicture& scratch) {
  // A raster that already exists is kept as it is, with its size and pixels.
  if (scratch.Empty()) scratch.SetBitmap(std::make_unique<TBitmap>(kClassicTile, kClassicTile, clWhite));
  return scratch.Bitmap()->Canvas();
}

void SaveTile(FileSystem& files, TPicture& scratch, TBitmap& bitmap, TJPEGImage& jpeg, const std::string& path) {
  Scratch(scratch);  // the scratch raster exists from here on
  bitmap.Assign(*scratch.Bitmap());
  jpeg.Assign(bitmap);
  jpeg.SaveToFile(files, path);
}

// The modern puzzle's tiles, as JPEG streams in reading order.
std::vector<std::string> ModernTiles(TBitmap& canvas, int grid) {
  const std::shared_ptr<const TBitmap> board = DrawLarger(canvas, kCanvasSide, kCanvasSide, kModernBoardScale);
  const int size = kModernBoardSide / grid;
  std::vector<std::string> tiles;
  if (board->Width() >= kModernBoardSide && board->Height() >= kModernBoardSide) {  // each tile straight from the board
    for (int n = 1; n <= grid * grid; ++n)
      tiles.push_back(EncodeJpeg(*board, TileRect(n, grid, kModernBoardSide), {kModernTileQuality, true}));
    return tiles;
  }
  // A board smaller than the puzzle (a canvas smaller than the square):
  // white where the board ends.
  TBitmap tile(size, size);
  for (int n = 1; n <= grid * grid; ++n) {
    const TRect part = TileRect(n, grid, kModernBoardSide);
    // Columns of this tile that the board still covers: with Left 1080, size 360 and a board 1200
    // wide, 120; none when the board ends before the tile.
    const int columns = std::clamp(board->Width() - part.Left, 0, size);
    for (int y = 0; y < size; ++y) {
      std::uint8_t* row = tile.ScanLine(y);
      // `tile` is reused, so without this a row would keep the last tile's pixels where the board
      // has none. A pixel takes three bytes.
      std::memset(row, 0xFF, static_cast<size_t>(size) * 3);
      if (part.Top + y < board->Height())
        std::memcpy(row, board->ScanLine(part.Top + y) + static_cast<size_t>(part.Left) * 3, static_cast<size_t>(columns) * 3);
    }
    tiles.push_back(EncodeJpeg(tile, {kModernTileQuality, true}));
  }
  return tiles;
}

}  // namespace

// Tile 6 of a 4 x 4 grid on 360 pixels: size 90, column 1, row 1, so the rectangle runs from 90,
// 90 to 180, 180.
TRect TileRect(int n, int grid, int board) {
  const int size = board / grid, column = (n - 1) % grid, row = (n - 1) / grid;
  return Rect(size * column, size * row, size * column + size, size * row + size);
}

void WriteClassicTiles(FileSystem& files, TPicture& canvas, TPicture& scratch, const std::string& prefix) {
  const TRect dest = Rect(0, 0, kClassicTile, kClassicTile);
  auto jpeg = std::make_unique<TJPEGImage>();
  auto bitmap = std::make_unique<TBitmap>();
  for (int n = 1; n <= 16; ++n) {
    Scratch(scratch).CopyRect(dest, canvas.Bitmap()->Canvas(), TileRect(n, 4));
    SaveTile(files, scratch, *bitmap, *jpeg, prefix + std::to_string(n) + ".jpg");
  }
  // The blank comes after the sixteen because it paints over the scratch tile, which stays yellow
  // afterwards.
  Scratch(scratch).Brush.Color = clYellow;
  Scratch(scratch).FillRect(dest);
  SaveTile(files, scratch, *bitmap, *jpeg, prefix + "0.jpg");
}

bool ExportsOneFile(const PuzzleOptions& options) { return options.page != PageKind::kClassic && options.single_file; }

std::string SingleFilePath(const ExportNames& names) { return names.folder + ".htm"; }

AnsiString NothingToSolveWarning() { return Ansi("どのタイルも同じ絵なので、このパズルにはそろえるものがありません"); }

FileError PrepareExport(FileSystem& files, const ExportNames& names, const PuzzleOptions& options) {
  // An empty base name ("/web/.htm", "web/") names no folder of its own.
  if (names.base.empty()) return FileError::kBadName;
  // One file needs no folder, so nothing is made here; its path just has to be free.
  if (ExportsOneFile(options)) return files.Exists(SingleFilePath(names)) ? FileError::kExists : FileError::kNone;
  return files.CreateDir(names.folder);
}

ModernPuzzleWritten WriteModernPuzzle(FileSystem& files, TPicture& canvas, const PictureFrame* framing,
                                      const ExportNames& names, const PuzzleOptions& options, std::uint64_t seed) {
  const int grid = options.grid;
  // The detail must be set before ModernTiles redraws the canvas, or the tiles would be drawn
  // without it.
  if (framing) canvas.Bitmap()->SetDetail(framing->Drawn(kModernBoardSide));
  const std::vector<std::string> tiles = ModernTiles(*canvas.Bitmap(), grid);
  std::vector<std::string> addresses;
  const bool one_file = ExportsOneFile(options);
  if (one_file) {
    for (const std::string& tile : tiles) addresses.push_back(JpegDataAddress(tile));
  } else {
    for (int n = 1; n <= grid * grid; ++n) files.WriteNewFile(names.prefix + std::to_string(n) + ".jpg", tiles[n - 1]);
    addresses = TileAddresses(BaseNameForUrl(names.base), grid * grid);
  }
  ModernBoard board;
  // The shuffle needs the looks, so they come first. The key is made from the tiles and the
  // numbers option, not from the seed, so another shuffle of the same puzzle keeps its key.
  board.looks = TileLooks(tiles, options.numbers);
  board.start = ShuffledBoard(grid, seed, board.looks);
  board.key = PuzzleKey(tiles, options.numbers);
  files.WriteNewFile(one_file ? SingleFilePath(names) : names.prefix + ".htm", ModernPage(addresses, options, board));
  return {AllLookAlike(board.looks)};
}

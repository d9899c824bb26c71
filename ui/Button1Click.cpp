// The export command: cuts the work canvas into tiles, writes them as JPEG
// files into a new folder named after the chosen file, marks the grid over
// the canvas where it is shown and writes the page. The classic puzzle has
// sixteen 90 x 90 tiles, a yellow blank tile and the 133-line page. The
// modern one has N x N tiles cut from the canvas drawn again at the size its
// board is shown at (the picture from its own detail, the text from the
// font), and the modern page; as one file to send, the page alone, named
// after the chosen file, with its tiles inside. An export that fails takes
// back every file and folder it made, and says which file and why.
#include <memory>
#include <string>
#include <vector>

#include "export/BoardShuffle.h"
#include "export/ExportNames.h"
#include "export/ModernPage.h"
#include "export/PageName.h"
#include "export/ClassicPage.h"
#include "platform/graphics/DrawLarger.h"
#include "platform/graphics/formats/JpegCodec.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"
#include "platform/sysutils/RandomSeed.h"
#include "platform/sysutils/UndoableFileSystem.h"
#include "ui/Unit1.h"

namespace {

constexpr int kSquare = 360;  // the canvas's top-left square that the export cuts

// Tile n (from 1, in reading order) of a grid of `grid` tiles a side on a
// board `board` pixels wide.
TRect TileRect(int n, int grid, int board = kSquare) {
  const int size = board / grid, column = (n - 1) % grid, row = (n - 1) / grid;
  return Rect(size * column, size * row, size * column + size, size * row + size);
}

void SaveTile(TImage& scratch, TBitmap& bitmap, TJPEGImage& jpeg, const std::string& path) {
  scratch.Canvas();  // the scratch raster exists from here on
  bitmap.Assign(*scratch.Picture.Bitmap());
  jpeg.Assign(bitmap);
  jpeg.SaveToFile(path);
}

// The modern puzzle's tiles, as JPEG streams in reading order.
std::vector<std::string> ModernTiles(TImage& canvas, int grid) {
  constexpr int kBoard = kSquare * kModernBoardScale;
  canvas.Canvas();  // the canvas's raster exists from here on
  std::unique_ptr<TBitmap> board = DrawLarger(*canvas.Picture.Bitmap(), kSquare, kSquare, kModernBoardScale);
  const int size = kBoard / grid;
  TBitmap tile(size, size);
  std::vector<std::string> tiles;
  for (int n = 1; n <= grid * grid; ++n) {
    tile.Canvas().CopyRect(Rect(0, 0, size, size), board->Canvas(), TileRect(n, grid, kBoard));
    tiles.push_back(EncodeJpeg(tile, {kModernTileQuality, true}));
  }
  return tiles;
}

}  // namespace

void TForm1::Button1Click() {
  if (!SaveDialog1.Execute()) return;
  const ExportNames names = DeriveExportNames(SaveDialog1.FileName);
  const bool classic = Puzzle.page == PageKind::kClassic;
  const bool single_file = !classic && Puzzle.single_file;
  // One file goes where the folder would: beside the name chosen.
  const std::string single_page = names.folder + ".htm";
  const AnsiString rename = Ansi("ファイル名を変更して保存してください");

  // An empty base name ("/web/.htm", "web/") names no folder of its own.
  UndoableFileSystem files(FileSystem::Current());
  const FileError made = names.base.empty() ? FileError::kBadName
                         : single_file      ? (files.Exists(single_page) ? FileError::kExists : FileError::kNone)
                                            : files.CreateDir(names.folder);
  if (made == FileError::kExists || made == FileError::kBadName) {
    ShowMessage(rename);
    return;
  }
  if (made != FileError::kNone) {  // the name is not what is wrong
    ShowMessage(Ansi("フォルダー ") + PathForMessage(names.folder) + Ansi(" を作成できません (") + FileErrorText(made) +
                Ansi(")"));
    return;
  }
  CanvasWidth = Image1.Width;
  CanvasHeight = Image1.Height;

  const int grid = classic ? 4 : Puzzle.grid;
  try {
    ScopedFileSystem through(files);
    if (classic) {
      constexpr int kTile = kSquare / 4;
      Image2.Width = kTile;
      Image2.Height = kTile;
      TRect source = Rect(0, 0, kTile, kTile);
      const TRect dest = Rect(0, 0, kTile, kTile);
      auto jpeg = std::make_unique<TJPEGImage>();
      auto bitmap = std::make_unique<TBitmap>();
      for (int n = 1; n <= 16; ++n) {
        source = TileRect(n, 4);
        Image2.Canvas().CopyRect(dest, Image1.Canvas(), source);
        SaveTile(Image2, *bitmap, *jpeg, names.prefix + std::to_string(n) + ".jpg");
      }
      Image2.Canvas().Brush.Color = clYellow;
      Image2.Canvas().FillRect(dest);
      SaveTile(Image2, *bitmap, *jpeg, names.prefix + "0.jpg");
      WriteClassicPage(Memo1, names.prefix);
    } else {
      // A framed picture's tiles come from the square at the board's size.
      if (Framing) Image1.Picture.Bitmap()->SetDetail(Framing->Render(kSquare * kModernBoardScale));
      const std::vector<std::string> tiles = ModernTiles(Image1, grid);
      std::vector<std::string> addresses;
      if (single_file) {
        for (const std::string& tile : tiles) addresses.push_back(JpegDataAddress(tile));
      } else {
        for (int n = 1; n <= grid * grid; ++n) files.WriteNewFile(names.prefix + std::to_string(n) + ".jpg", tiles[n - 1]);
        addresses = TileAddresses(BaseNameForUrl(names.base), grid * grid);
      }
      const std::vector<int> start = ShuffledBoard(grid, ShuffleSeed ? *ShuffleSeed : RandomSeed());
      files.WriteNewFile(single_file ? single_page : names.prefix + ".htm", ModernPage(addresses, Puzzle, start));
    }
  } catch (const EFCreateError& e) {
    files.Undo();
    if (e.Cause() != FileError::kBadName) throw;
    ShowMessage(rename);  // a file's name too long for the system: the name is what is wrong
    return;
  } catch (...) {
    files.Undo();
    throw;
  }

  // The grid, over the canvas where it is shown: the rows' lines, then the
  // columns', as long as the control.
  Image1.Lines.clear();
  for (int k = 1; k < grid; ++k) Image1.Lines.push_back({{0, k * kSquare / grid}, {CanvasWidth, k * kSquare / grid}});
  for (int k = 1; k < grid; ++k) Image1.Lines.push_back({{k * kSquare / grid, 0}, {k * kSquare / grid, CanvasHeight}});
  Image1.Invalidate();
}

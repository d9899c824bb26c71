// The export command: cuts the work canvas into tiles, writes them as JPEG
// files into a new folder named after the chosen file, draws the grid onto
// the canvas and writes the page. The classic puzzle has sixteen 90 x 90
// tiles, a yellow blank tile and the 133-line page; the modern one N x N
// tiles of 360 / N pixels and the modern page.
#include <memory>
#include <string>

#include "export/ExportNames.h"
#include "export/ModernPage.h"
#include "export/PuzzlePage.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/sysutils/FileSystem.h"
#include "ui/Unit1.h"

namespace {

constexpr int kSquare = 360;  // the canvas's top-left square that the export cuts

// Tile n (from 1, in reading order) of a grid of `grid` tiles a side.
TRect TileRect(int n, int grid) {
  const int size = kSquare / grid, column = (n - 1) % grid, row = (n - 1) / grid;
  return Rect(size * column, size * row, size * column + size, size * row + size);
}

void SaveTile(TImage& scratch, TBitmap& bitmap, TJPEGImage& jpeg, const std::string& path) {
  scratch.Canvas();  // the scratch raster exists from here on
  bitmap.Assign(*scratch.Picture.Bitmap());
  jpeg.Assign(bitmap);
  jpeg.SaveToFile(path);
}

}  // namespace

void TForm1::Button1Click() {
  if (!SaveDialog1.Execute()) return;
  const ExportNames names = DeriveExportNames(SaveDialog1.FileName);

  // An empty base name ("/web/.htm", "web/") names no folder of its own.
  if (names.base.empty() || !FileSystem::Current().CreateDir(names.folder)) {
    ShowMessage(Ansi("ファイル名を変更して保存してください"));
    return;
  }
  CanvasWidth = Image1.Width;
  CanvasHeight = Image1.Height;

  const bool classic = Puzzle.page == PageKind::kClassic;
  const int grid = classic ? 4 : Puzzle.grid;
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
  } else {
    const int size = kSquare / grid;
    TBitmap tile(size, size);
    TJPEGImage jpeg;
    for (int n = 1; n <= grid * grid; ++n) {
      tile.Canvas().CopyRect(Rect(0, 0, size, size), Image1.Canvas(), TileRect(n, grid));
      jpeg.Assign(tile);
      jpeg.SaveToFile(names.prefix + std::to_string(n) + ".jpg");
    }
  }

  // The grid: the rows' lines, then the columns', as long as the control.
  Image1.Canvas().Pen.Color = clBlack;
  for (int k = 1; k < grid; ++k) {
    Image1.Canvas().MoveTo(0, k * kSquare / grid);
    Image1.Canvas().LineTo(CanvasWidth, k * kSquare / grid);
  }
  for (int k = 1; k < grid; ++k) {
    Image1.Canvas().MoveTo(k * kSquare / grid, 0);
    Image1.Canvas().LineTo(k * kSquare / grid, CanvasHeight);
  }

  if (classic)
    WritePuzzlePage(Memo1, names.prefix);
  else
    WriteModernPage(names.prefix, Puzzle);
}

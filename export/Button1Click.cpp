// The export command: cuts the work canvas into sixteen 90 x 90 tiles and a
// yellow blank tile, writes them as JPEG files into a new folder named after
// the chosen file, draws the grid onto the canvas and writes the page.
#include <memory>
#include <string>

#include "export/ExportNames.h"
#include "export/PuzzlePage.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/sysutils/FileSystem.h"
#include "ui/Unit1.h"

namespace {

constexpr int kTile = 90;

TRect TileRect(int n) {
  int column = (n - 1) % 4, row = (n - 1) / 4;
  return Rect(kTile * column, kTile * row, kTile * column + kTile, kTile * row + kTile);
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

  Image2.Width = kTile;
  Image2.Height = kTile;
  TRect source = Rect(0, 0, kTile, kTile);
  const TRect dest = Rect(0, 0, kTile, kTile);

  {
    auto jpeg = std::make_unique<TJPEGImage>();
    auto bitmap = std::make_unique<TBitmap>();
    for (int n = 1; n <= 16; ++n) {
      source = TileRect(n);
      Image2.Canvas().CopyRect(dest, Image1.Canvas(), source);
      SaveTile(Image2, *bitmap, *jpeg, names.prefix + std::to_string(n) + ".jpg");
    }
    Image2.Canvas().Brush.Color = clYellow;
    Image2.Canvas().FillRect(dest);
    SaveTile(Image2, *bitmap, *jpeg, names.prefix + "0.jpg");
  }

  Image1.Canvas().Pen.Color = clBlack;
  const int lines[6][4] = {
      {0, 90, CanvasWidth, 90},  {0, 180, CanvasWidth, 180},  {0, 270, CanvasWidth, 270},
      {90, 0, 90, CanvasHeight}, {180, 0, 180, CanvasHeight}, {270, 0, 270, CanvasHeight},
  };
  for (const auto& l : lines) {
    Image1.Canvas().MoveTo(l[0], l[1]);
    Image1.Canvas().LineTo(l[2], l[3]);
  }

  WritePuzzlePage(Memo1, names.prefix);
}

// Fitting the picture to the frame: the whole picture, scaled smoothly to
// cover the 360 x 360 square the export cuts and centred, becomes the canvas,
// so the export shows what the canvas shows. It keeps the picture's detail
// at the modern board's size, for tiles as sharp as the picture allows.
#include "export/ModernPage.h"
#include "platform/graphics/DrawLarger.h"
#include "platform/graphics/Resample.h"
#include "ui/Unit1.h"

void TForm1::MenuFitClick() {
  TBitmap* picture = Image1.Picture.Bitmap();
  if (!picture || picture->Empty()) return;
  constexpr int kSquare = 360, kSharp = kSquare * kModernBoardScale;
  std::unique_ptr<TBitmap> fitted = ScaleToCover(*picture, kSquare, kSquare);
  // A picture fitted before holds its detail apart from its pixels.
  std::unique_ptr<TBitmap> sharper;
  if (const TBitmap* detail = picture->Detail())
    sharper = DrawLarger(*picture, picture->Width(), picture->Height(), detail->Width() / picture->Width());
  fitted->SetDetail(ScaleToCover(sharper ? *sharper : *picture, kSharp, kSharp));
  Image1.Picture.SetBitmap(std::move(fitted));
  PictureReplaced();
}

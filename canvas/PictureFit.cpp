// Fitting the picture to the frame: the whole picture, scaled smoothly to
// cover the 360 x 360 square the export cuts and centred, becomes the canvas,
// so the export shows what the canvas shows.
#include "platform/graphics/Resample.h"
#include "ui/Unit1.h"

void TForm1::MenuFitClick() {
  const TBitmap* picture = Image1.Picture.Bitmap();
  if (!picture || picture->Empty()) return;
  Image1.Picture.SetBitmap(ScaleToCover(*picture, 360, 360));
}

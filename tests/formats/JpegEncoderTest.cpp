// The JPEG encoder's tile stream: its baseline JFIF layout segment by
// segment, and its pixels within JPEG's error of the raster.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/formats/JpegEncoder.h"
#include "platform/graphics/TBitmap.h"
#include "tests/support/JpegDecode.h"
#include "tests/support/JpegStream.h"

namespace {

void FillGradient(TBitmap& b) {
  b.SetSize(90, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x) b.SetPixel(x, y, RGBColor(x * 2, y * 2, 200 - x - y));
}

}  // namespace

TEST(TileStream, HasExactlyTheBaselineJfifLayout) {
  TBitmap b;
  FillGradient(b);
  ExpectBaselineJfif(EncodeJpeg(b), 90, 90);
}

TEST(TileStream, DecodesToTheRasterWithinJpegError) {
  TBitmap b;
  FillGradient(b);
  DecodedImage d;
  ASSERT_TRUE(DecodeJpegForTest(EncodeJpeg(b), d));
  ASSERT_EQ(d.width, 90);
  ASSERT_EQ(d.height, 90);
  double total = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x) {
      TColor c = b.Pixel(x, y);
      int e = std::abs(d.R(x, y) - GetRValue(c)) + std::abs(d.G(x, y) - GetGValue(c)) +
              std::abs(d.B(x, y) - GetBValue(c));
      total += e;
      EXPECT_LT(e, 30) << x << "," << y;
    }
  EXPECT_LT(total / (90 * 90), 4.0);
}

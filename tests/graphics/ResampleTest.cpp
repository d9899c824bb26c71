// Resampling a raster: shrinking averages what each pixel covers, covering
// keeps the aspect ratio and cuts the middle, enlarging is smooth.
#include <gtest/gtest.h>

#include "platform/graphics/Resample.h"
#include "platform/graphics/TBitmap.h"

TEST(Resample, ShrinkingAveragesWhatEachPixelCovers) {
  TBitmap checkers(720, 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 720; ++x) checkers.SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
  auto fitted = ScaleToCover(checkers, 360, 360);
  ASSERT_EQ(fitted->Width(), 360);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 360; ++x) ASSERT_NEAR(GetRValue(fitted->Pixel(x, y)), 127.5, 0.5) << x << "," << y;
}

TEST(Resample, CoverKeepsTheAspectRatioAndCutsTheMiddle) {
  // 720 x 480: red, then green with a black stripe in the middle, then blue.
  TBitmap wide(720, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 720; ++x)
      wide.SetPixel(x, y, x < 120 ? RGBColor(255, 0, 0) : x >= 600 ? RGBColor(0, 0, 255) : x >= 344 && x < 376 ? clBlack : RGBColor(0, 255, 0));
  auto fitted = ScaleToCover(wide, 360, 360);
  // Scaled by 3/4 to 540 x 360: the middle 360 columns are source 120..600.
  for (int y = 0; y < 360; y += 7)
    for (int x = 0; x < 360; ++x) {
      TColor c = fitted->Pixel(x, y);
      ASSERT_LT(GetRValue(c), 2) << x;
      ASSERT_LT(GetBValue(c), 2) << x;
      const bool stripe = x >= 168 && x < 192;
      ASSERT_EQ(GetGValue(c), stripe ? 0 : 255) << x;
    }

  TBitmap small(36, 24, clBlack);  // enlarged 15 times: smooth, not blocks
  for (int y = 0; y < 24; ++y)
    for (int x = 18; x < 36; ++x) small.SetPixel(x, y, clWhite);
  auto enlarged = ScaleToCover(small, 360, 360);
  int between = 0;
  for (int x = 0; x < 360; ++x) between += GetRValue(enlarged->Pixel(x, 180)) % 255 != 0;
  EXPECT_GT(between, 10);
  EXPECT_EQ(enlarged->Pixel(0, 0), clBlack);
  EXPECT_EQ(enlarged->Pixel(359, 359), clWhite);
  EXPECT_NEAR(GetRValue(enlarged->Pixel(179, 180)) + GetRValue(enlarged->Pixel(180, 180)), 255, 2);
}

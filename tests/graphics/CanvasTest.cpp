// The drawing surface: lines, fills and copies clipped, fonts at the
// raster's pixel height, text cells boxed, the drawing log kept whole, the
// image's surface, and absurd sizes refused.
#include <gtest/gtest.h>

#include "platform/controls/TImage.h"
#include "platform/graphics/DrawLarger.h"
#include "platform/graphics/FontEngine.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/TestSupport.h"


TEST(Canvas, LineToLeavesTheEndPointOutAndClips) {
  TBitmap b(10, 10);
  TCanvas& c = b.Canvas();
  c.MoveTo(0, 3);
  c.LineTo(20, 3);
  // The vertical stroke starts on the raster's top row and crosses the horizontal one at (4, 3),
  // so both strokes share the ink box checked below.
  c.MoveTo(4, 0);
  c.LineTo(4, 5);
  EXPECT_EQ(b.Pixel(9, 3), clBlack);
  EXPECT_EQ(b.Pixel(4, 4), clBlack);
  EXPECT_EQ(b.Pixel(4, 5), clWhite);  // end point
  // The box's right and bottom are exclusive: the horizontal line is cut at column 9, and the
  // vertical one paints rows 0 to 4.
  EXPECT_EQ(InkBox(b), Rect(0, 0, 10, 5));
  // The pen still moves to the end point, though that pixel is not painted.
  EXPECT_EQ(c.PenPos(), (TPoint{4, 5}));
}

TEST(Canvas, CopyRectReadsWhiteOutsideTheSourceAndFillRectClips) {
  // The target starts in a colour that is neither black nor white, so each value checked after the
  // copy must have been written by it.
  TBitmap src(4, 4, clBlack), dst(6, 6, RGBColor(1, 2, 3));
  // The rectangles have equal sizes, so source (2, 2) lands on (0, 0). The source ends at column
  // and row 3, which leaves only target columns and rows 0 and 1 black.
  dst.Canvas().CopyRect(Rect(0, 0, 6, 6), src.Canvas(), Rect(2, 2, 8, 8));
  EXPECT_EQ(dst.Pixel(0, 0), clBlack);
  EXPECT_EQ(dst.Pixel(1, 1), clBlack);
  EXPECT_EQ(dst.Pixel(2, 1), clWhite);
  EXPECT_EQ(dst.Pixel(5, 5), clWhite);
  dst.Canvas().Brush.Color = clYellow;
  dst.Canvas().FillRect(Rect(-5, 4, 100, 100));
  EXPECT_EQ(dst.Pixel(0, 5), clYellow);
  // Row 3 lies just above the fill's top and keeps the white that the copy left there.
  EXPECT_EQ(dst.Pixel(0, 3), clWhite);
}

TEST(Canvas, FontPixelHeightIsTheRastersWhateverTheScreen) {
  TFont f;
  EXPECT_EQ(f.PixelHeight(), 12);  // 9 points at 96 dpi
  f.Size = 130;
  // 130 points at 96 dpi are 130 * 96 / 72 = 173.3, rounded to 173.
  EXPECT_EQ(f.PixelHeight(), 173);
  SetScreenPixelsPerInch(120);
  EXPECT_EQ(f.PixelHeight(), 173);
  // The screen's resolution outlives this test's objects, so it is put back for whatever runs
  // next.
  SetScreenPixelsPerInch(96);
  // A negative height gives its magnitude in pixels and takes the place of the size set before.
  f.Height = -50;
  EXPECT_EQ(f.PixelHeight(), 50);
}

TEST(Canvas, StampFontResolvesToIPAGothicWithA173PixelCell) {
  EXPECT_EQ(TestEnv().Fonts().FaceFamily(Ansi("ＭＳ ゴシック")), "IPAGothic");
  EXPECT_EQ(TestEnv().Fonts().FaceFamily(Ansi("ＭＳ Ｐゴシック")), "IPAPGothic");
  TBitmap b(400, 400);
  TCanvas& c = b.Canvas();
  c.Fonts = &TestEnv().Fonts();
  c.Font.Name = Ansi("ＭＳ ゴシック");
  c.Font.Size = 130;
  // Two full-width characters of 173 pixels each.
  EXPECT_EQ(c.TextExtent(Ansi("春夏")).cx, 346);
  EXPECT_EQ(c.TextExtent(Ansi("春夏")).cy, 173);
  c.TextOut(1, 1, Ansi("春夏"));
  // Text moves the pen on by its width: 1 + 346 = 347, on the same row.
  EXPECT_EQ(c.PenPos(), (TPoint{347, 1}));
  TRect ink = InkBox(b);
  EXPECT_GE(ink.Left, 1);
  EXPECT_GE(ink.Top, 1);
  EXPECT_LE(ink.Right, 347);
  EXPECT_LE(ink.Bottom, 174);
  EXPECT_GT(ink.Width(), 250);  // the two glyphs really are there
}

TEST(Canvas, TextCellIsFilledWithTheBrush) {
  TBitmap b(100, 40, clBlack);
  b.Canvas().Fonts = &TestEnv().Fonts();
  b.Canvas().TextOut(1, 1, Ansi("　　"));  // two full-width spaces in the 12-pixel default font
  EXPECT_EQ(b.Pixel(1, 1), clWhite);
  // Two cells of 12 pixels from (1, 1) cover columns 1 to 24 and rows 1 to 12; column 25 and row
  // 13 are the first left black.
  EXPECT_EQ(b.Pixel(24, 12), clWhite);
  EXPECT_EQ(b.Pixel(25, 1), clBlack);
  EXPECT_EQ(b.Pixel(1, 13), clBlack);
  EXPECT_EQ(b.Pixel(0, 0), clBlack);
}

// Steps that change no pixel (an empty rectangle, one outside the raster,
// empty text) forget nothing: the text under them is drawn again as sharp
// as without them.
TEST(DrawingLog, AStepThatCoversNothingForgetsNothing) {
  auto larger = [](bool nothing_steps) {
    TBitmap b(60, 40);
    TCanvas& c = b.Canvas();
    c.Fonts = &TestEnv().Fonts();
    c.Font.Height = -24;
    c.TextOut(2, 2, Ansi("春A"));
    c.Pen.Color = RGBColor(0, 0, 255);
    c.MoveTo(0, 30);
    c.LineTo(50, 30);
    if (nothing_steps) {
      // Red appears nowhere else in the drawing, so a step that did paint would show in the
      // comparison.
      c.Brush.Color = RGBColor(255, 0, 0);
      c.FillRect(Rect(5, 5, 5, 30));
      // Right and bottom lie before left and top: an inverted rectangle counts as empty.
      c.FillRect(Rect(30, 30, 4, 4));
      c.FillRect(Rect(-20, -20, -1, -1));
      c.FillRect(Rect(100, 0, 200, 40));
      c.TextOut(2, 2, Ansi(""));
      // The text starts at column 70 of a raster 60 wide.
      c.TextOut(70, 2, Ansi("夏"));
    }
    return DrawLarger(b, 60, 40, 4);
  };
  const std::shared_ptr<const TBitmap> plain = larger(false), with_nothing = larger(true);
  // Without this check, two blank pictures would compare as equal and the test would prove
  // nothing.
  EXPECT_GT(InkBox(*plain).Width(), 150);  // the text and the line are there
  ASSERT_EQ(with_nothing->Width(), plain->Width());
  int differing = 0;
  for (int y = 0; y < plain->Height(); ++y)
    for (int x = 0; x < plain->Width(); ++x) differing += plain->Pixel(x, y) != with_nothing->Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST(Image, DrawingSurfaceCreatesAWhiteRasterOfTheControlsSize) {
  TImage image("Image1", nullptr);
  image.SetBounds(1, 1, 360, 360);
  // Asking for the canvas is what creates the raster, so this comes before the picture's bitmap is
  // examined.
  TCanvas& c = image.Canvas();
  ASSERT_NE(image.Picture().Bitmap(), nullptr);
  EXPECT_EQ(image.Picture().Bitmap()->Width(), 360);
  EXPECT_EQ(image.Picture().Bitmap()->Height(), 360);
  // An empty ink box means that no pixel differs from white.
  EXPECT_EQ(InkBox(*image.Picture().Bitmap()), TRect{});
  // A second call gives the same canvas, not a fresh one.
  EXPECT_EQ(&image.Canvas(), &c);
  EXPECT_EQ(AnsiToUtf8(c.Font.Name), "ＭＳ Ｐゴシック");
  EXPECT_EQ(c.Font.Size, 9);
  EXPECT_EQ(c.Brush.Color, clWhite);
  EXPECT_EQ(c.Pen.Color, clBlack);
  EXPECT_EQ(c.Pen.Width, 1);
}

TEST(Bitmap, AbsurdSizesAreRefusedBeforeAllocation) {
  EXPECT_THROW(TBitmap(100000, 100000), EOutOfResources);
  EXPECT_THROW(TBitmap(-1, 10), EOutOfResources);
  // Zero is a valid size and gives an empty bitmap, unlike a negative one.
  TBitmap empty(0, 0);
  EXPECT_TRUE(empty.Empty());
  // 150 million pixels are the most, whatever their shape.
  EXPECT_NO_THROW(TBitmap::CheckSize(15000, 10000));
  EXPECT_NO_THROW(TBitmap::CheckSize(1, 150'000'000));
  EXPECT_NO_THROW(TBitmap::CheckSize(150'000'000, 1));
  EXPECT_THROW(TBitmap::CheckSize(150'000'001, 1), EOutOfResources);
  EXPECT_THROW(TBitmap::CheckSize(1, 150'000'001), EOutOfResources);
  EXPECT_THROW(TBitmap::CheckSize(12248, 12247), EOutOfResources);  // 150,000,256
  EXPECT_NO_THROW(TBitmap::CheckSize(12247, 12247));                 // 149,988,009
}

// Framing a picture: the square's rules, the canvas and the board drawn from
// the square as it is dragged, zoomed and moved by keys in the window, what
// was stamped over it kept, and the exporter's --crop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/graphics/PictureFrame.h"
#include "platform/graphics/Resample.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/JpegDecode.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

namespace {

// A picture of 100 x 100 blocks, each of its own colour: red from the
// block's column, green from its row. What a pixel shows says where in the
// picture it comes from.
constexpr int kBlock = 100;
std::vector<std::uint8_t> Blocks(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {std::uint8_t(20 + x / kBlock * 10), std::uint8_t(20 + y / kBlock * 10), 128});
  return rgb;
}
// The block a picture point lies in, as the colour the canvas shows there.
TColor BlockAt(double x, double y) {
  return RGBColor(std::uint8_t(20 + int(x) / kBlock * 10), std::uint8_t(20 + int(y) / kBlock * 10), 128);
}

std::string WritePng(const TempDir& dir, const std::string& name, int width, int height) {
  PngLayout png;
  png.width = width;
  png.height = height;
  png.samples = Blocks(width, height);
  std::ofstream(dir / name, std::ios::binary) << MakePng(png);
  return dir / name;
}

// The canvas at the middle of each of a few blocks of the square shows that
// block: the square is where it should be.
void ExpectCanvasShows(const TForm1& form, const SquareFrame& s) {
  const TBitmap& canvas = *form.Image1.Picture().Bitmap();
  ASSERT_EQ(canvas.Width(), 360);
  const double scale = s.size / 360.0;
  for (int cy = 20; cy < 360; cy += 53)
    for (int cx = 20; cx < 360; cx += 53) {
      const double x = s.left + (cx + 0.5) * scale, y = s.top + (cy + 0.5) * scale;
      // Away from a block's edge, where the pixel would blend two.
      if (std::fmod(x, kBlock) < 2 * scale + 1 || std::fmod(x, kBlock) > kBlock - 2 * scale - 1) continue;
      if (std::fmod(y, kBlock) < 2 * scale + 1 || std::fmod(y, kBlock) > kBlock - 2 * scale - 1) continue;
      ASSERT_EQ(canvas.Pixel(cx, cy), BlockAt(x, y)) << cx << ", " << cy << " of " << s.left << ", " << s.top << ", " << s.size;
    }
}

}  // namespace

TEST(PictureFrame, StartsCentredAndAsLargeAsItMayStaysInsideAndWithinItsSizes) {
  struct Case {
    int width, height, least;
    SquareFrame start;
    int smallest;
  } cases[] = {
      {4000, 3000, 1440, {500, 0, 3000}, 1440},
      {3000, 4000, 1440, {0, 500, 3000}, 1440},
      {3001, 2000, 1440, {500, 0, 2000}, 1440},  // half a pixel: to the left
      {1000, 600, 1440, {200, 0, 600}, 600},     // smaller than the board: its shorter side alone
      {360, 360, 1440, {0, 0, 360}, 360},
  };
  for (const Case& c : cases) {
    PictureFrame frame(std::make_shared<TBitmap>(c.width, c.height), c.least);
    EXPECT_EQ(frame.Square(), c.start) << c.width << " x " << c.height;
    frame.MoveBy(-100000, -100000);
    EXPECT_EQ(frame.Square(), (SquareFrame{0, 0, c.start.size}));
    frame.MoveBy(100000, 100000);
    EXPECT_EQ(frame.Square(), (SquareFrame{c.width - c.start.size, c.height - c.start.size, c.start.size}));
    frame.ZoomBy(0.001, 0, 0);  // no closer than the board's pixels
    EXPECT_EQ(frame.Square().size, c.smallest);
    frame.ZoomBy(1000, 0, 0);  // no larger than the picture
    EXPECT_EQ(frame.Square().size, c.start.size);
    frame.Set({-5, c.height, 1});
    EXPECT_EQ(frame.Square(), (SquareFrame{0, c.height - c.smallest, c.smallest}));
  }
  // A zoom keeps the picture point it is made around where it is.
  PictureFrame frame(std::make_shared<TBitmap>(4000, 3000), 1440);
  frame.ZoomBy(0.5, 2000, 1500);
  EXPECT_EQ(frame.Square(), (SquareFrame{1250, 750, 1500}));
  frame.ZoomBy(0.9, 1250, 750);
  EXPECT_EQ(frame.Square(), (SquareFrame{1250, 750, 1440}));
  // Exactly as asked only inside the picture.
  EXPECT_FALSE(frame.SetExactly({3001, 0, 1000}));
  EXPECT_FALSE(frame.SetExactly({0, 0, 0}));
  EXPECT_EQ(frame.Square(), (SquareFrame{1250, 750, 1440}));
  EXPECT_TRUE(frame.SetExactly({3000, 2000, 1000}));
  EXPECT_TRUE(frame.SetExactly({7, 9, 3}));
  EXPECT_EQ(frame.Square(), (SquareFrame{7, 9, 3}));
}

TEST(Framing, InTheWindowAFittedPictureIsDraggedZoomedAndMovedByKeysAndTheStampStays) {
  RecordingInterface ui;
  TempDir dir;
  const std::string picture = WritePng(dir, "blocks.png", 4000, 3000);
  TForm1 form{TestEnv()};
  form.DoShow();
  ui.open_answers.push_back(picture);
  form.Button4.Click();
  // Loaded, the picture stays as designed: nothing to drag.
  form.Image1.MouseDown({100, 100});
  form.Image1.MouseMove({50, 100});
  form.Image1.MouseUp();
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 4000);
  EXPECT_FALSE(form.Image1.KeyDown(TImage::Key::kLeft));

  form.MenuFit.Click();
  ExpectCanvasShows(form, {500, 0, 3000});

  // A drag to the left moves the picture left under the frame: the square
  // moves right, by the drag at the square's scale (3000 / 360).
  form.Image1.MouseDown({200, 200});
  form.Image1.MouseMove({170, 200});
  form.Image1.MouseMove({164, 212});
  form.Image1.MouseUp();
  EXPECT_EQ(form.Document.Framing()->Square(), (SquareFrame{800, 0, 3000}));
  ExpectCanvasShows(form, {800, 0, 3000});
  // The wheel zooms around the pointer: the picture point under it stays.
  form.Image1.MouseWheel(2, {270, 90});
  const SquareFrame zoomed = form.Document.Framing()->Square();
  EXPECT_EQ(zoomed.size, 2430);
  EXPECT_NEAR(zoomed.left + 270 * 2430 / 360.0, 800 + 270 * 3000 / 360.0, 1);
  EXPECT_NEAR(zoomed.top + 90 * 2430 / 360.0, 90 * 3000 / 360.0, 1);
  ExpectCanvasShows(form, zoomed);
  // The arrow keys move the picture that way, a twentieth of the square.
  EXPECT_TRUE(form.Image1.KeyDown(TImage::Key::kRight));
  EXPECT_EQ(form.Document.Framing()->Square().left, zoomed.left - 2430 / 20);
  EXPECT_TRUE(form.Image1.KeyDown(TImage::Key::kZoomOut));
  EXPECT_GT(form.Document.Framing()->Square().size, zoomed.size);
  ExpectCanvasShows(form, form.Document.Framing()->Square());

  // The export cuts the square as the canvas shows it, the modern board from
  // the picture's own pixels at the board's size.
  const SquareFrame square = form.Document.Framing()->Square();
  form.Document.Options.page = PageKind::kModern;
  form.Document.Options.grid = 3;
  ui.save_answers.push_back(dir / "moved.htm");
  form.Button1.Click();
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  DecodedImage tile;
  ASSERT_TRUE(DecodeJpegForTest(ReadBytes(dir / "moved/moved9.jpg"), tile));  // the bottom-right ninth
  for (const auto& [x, y] : {std::pair{60, 60}, std::pair{420, 60}, std::pair{240, 420}}) {
    const double scale = square.size / 1440.0;
    const double px = square.left + (960 + x + 0.5) * scale, py = square.top + (960 + y + 0.5) * scale;
    if (std::fmod(px, kBlock) < 4 || std::fmod(px, kBlock) > kBlock - 4) continue;
    if (std::fmod(py, kBlock) < 4 || std::fmod(py, kBlock) > kBlock - 4) continue;
    const TColor expected = BlockAt(px, py);
    EXPECT_NEAR(tile.rgb[(y * 480 + x) * 3], GetRValue(expected), 3) << x << ", " << y;
    EXPECT_NEAR(tile.rgb[(y * 480 + x) * 3 + 1], GetGValue(expected), 3) << x << ", " << y;
  }

  // What is stamped over the square stays where it was drawn as the picture
  // moves under it, and typing on goes on as on any canvas: the next stamp
  // wipes the old one whole.
  form.Edit1.SetTextByUser(Ansi("春"));
  auto stamp_pixels = [&] {
    std::vector<TColor> out;
    for (int y = 2; y < 170; ++y)
      for (int x = 2; x < 172; ++x) out.push_back(form.Image1.Picture().Bitmap()->Pixel(x, y));
    return out;
  };
  auto ink_right_of_a = [&] {  // 春 reaches there, a half-width A does not
    int ink = 0;
    for (int y = 20; y < 150; ++y)
      for (int x = 120; x < 170; ++x) ink += form.Image1.Picture().Bitmap()->Pixel(x, y) == clBlack;
    return ink;
  };
  const std::vector<TColor> stamped = stamp_pixels();
  ASSERT_GT(ink_right_of_a(), 50);
  form.Image1.MouseDown({100, 300});
  form.Image1.MouseMove({300, 340});
  form.Image1.MouseUp();
  EXPECT_NE(form.Document.Framing()->Square(), square);
  EXPECT_EQ(stamp_pixels(), stamped);
  form.Edit1.SetTextByUser(Ansi("A"));
  EXPECT_EQ(ink_right_of_a(), 0);

  // Another picture, or a clear: nothing framed.
  form.Button2.Click();
  EXPECT_EQ(form.Document.Framing(), nullptr);
}

TEST(Framing, TheExporterCropsTheSquareAskedForAndRefusesOneOutsideThePicture) {
  TempDir dir;
  const std::string picture = WritePng(dir, "blocks.png", 1000, 800);
  auto canvas_of = [&](const std::string& name) {  // the canvas again, from the classic tiles
    std::vector<DecodedImage> tiles(17);
    for (int n = 1; n <= 16; ++n) EXPECT_TRUE(DecodeJpegForTest(ReadBytes(dir / (name + "/" + name + std::to_string(n) + ".jpg")), tiles[n]));
    return tiles;
  };
  ASSERT_EQ(RunExporter({"--picture", picture, "--crop", "300,200,400", dir / "crop.htm"}), 0);
  const auto tiles = canvas_of("crop");
  // Tile n's middle is canvas point (45 + 90 column, 45 + 90 row): picture
  // point 300 + that x 400/360.
  for (int n = 1; n <= 16; ++n) {
    const double x = 300 + (45 + 90 * ((n - 1) % 4)) * 400 / 360.0, y = 200 + (45 + 90 * ((n - 1) / 4)) * 400 / 360.0;
    const TColor c = BlockAt(x, y);
    EXPECT_NEAR(tiles[n].rgb[(45 * 90 + 45) * 3], GetRValue(c), 3) << n;
    EXPECT_NEAR(tiles[n].rgb[(45 * 90 + 45) * 3 + 1], GetGValue(c), 3) << n;
  }
  // The centred square, as large as it goes, is what --fit frames.
  ASSERT_EQ(RunExporter({"--picture", picture, "--crop", "100,0,800", "--page", "modern", "--grid", "3", "--seed", "1",
                         dir / "a.htm"}),
            0);
  ASSERT_EQ(RunExporter({"--picture", picture, "--fit", "--page", "modern", "--grid", "3", "--seed", "1", dir / "b.htm"}), 0);
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(ReadBytes(dir / ("a/a" + std::to_string(n) + ".jpg")), ReadBytes(dir / ("b/b" + std::to_string(n) + ".jpg"))) << n;

  std::string err;
  struct Refused {
    std::string crop;
    int status;
    std::string message;
  } refused[] = {
      {"700,0,400", 1, "切り抜く正方形 (700, 0, 400) が画像 (1000 x 800 ピクセル) の外にはみ出しています\n"},
      {"-1,0,10", 1, "切り抜く正方形 (-1, 0, 10) が画像 (1000 x 800 ピクセル) の外にはみ出しています\n"},
      {"0,-1,10", 1, "切り抜く正方形 (0, -1, 10) が画像 (1000 x 800 ピクセル) の外にはみ出しています\n"},
      {"0,795,10", 1, "切り抜く正方形 (0, 795, 10) が画像 (1000 x 800 ピクセル) の外にはみ出しています\n"},
      {"0,0,801", 1, "切り抜く正方形 (0, 0, 801) が画像 (1000 x 800 ピクセル) の外にはみ出しています\n"},
      {"0,0,0", 1, "切り抜く正方形の大きさは 1 ピクセル以上にしてください\n"},
      {"0,0", 2, ""},
      {"0,0,1,2", 2, ""},
      {"a,0,1", 2, ""},
      {"0, 0,1", 2, ""},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(RunExporter({"--picture", picture, "--crop", r.crop, dir / "no.htm"}, &err), r.status) << r.crop;
    if (r.status == 1) {
      EXPECT_EQ(err, r.message);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "no")) << r.crop;
  }
  EXPECT_EQ(RunExporter({"--crop", "0,0,10", dir / "no.htm"}), 2);                                 // no picture
  EXPECT_EQ(RunExporter({"--picture", picture, "--fit", "--crop", "0,0,10", dir / "no.htm"}), 2);  // two frames
}

TEST(Overview, EachPixelIsTheMeanOfItsBlockAndLargePicturesHaveOne) {
  TBitmap four(5, 4);  // the fifth column makes no whole block: left out
  const int values[4][5] = {{0, 2, 10, 11, 99}, {4, 6, 12, 13, 99}, {1, 1, 200, 200, 99}, {1, 2, 255, 254, 99}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) four.SetPixel(x, y, RGBColor(values[y][x], 0, 255 - values[y][x]));
  const std::unique_ptr<TBitmap> overview = BoxReduce(four, 2);
  ASSERT_EQ(overview->Width(), 2);
  ASSERT_EQ(overview->Height(), 2);
  EXPECT_EQ(overview->Pixel(0, 0), RGBColor(3, 0, 252));  // (0 + 2 + 4 + 6) / 4
  EXPECT_EQ(overview->Pixel(1, 0), RGBColor(12, 0, 244));  // 11.5, rounded up; 243.5 too
  EXPECT_EQ(overview->Pixel(0, 1), RGBColor(1, 0, 254));  // 1.25
  EXPECT_EQ(overview->Pixel(1, 1), RGBColor(227, 0, 28));  // 227.25
  struct Case {
    int width, height, factor;
  } cases[] = {{4000, 3000, 1}, {5759, 9000, 1}, {5760, 5760, 2}, {9000, 6000, 2}, {11500, 11500, 3}, {12247, 12247, 4}};
  for (const Case& c : cases) EXPECT_EQ(OverviewFactor(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

// A picture large enough comes from its child with its overview, and a
// square scaled down far is drawn from it: the canvas is still the
// picture's own area average, as this test makes it.
TEST(Overview, AFittedLargePictureIsDrawnFromItsOverview) {
  constexpr int kSide = 6000;
  PngLayout png;
  png.width = png.height = kSide;
  png.samples.resize(size_t{kSide} * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      png.samples[(static_cast<size_t>(y) * kSide + x) * 3] = png.samples[(static_cast<size_t>(y) * kSide + x) * 3 + 1] =
          png.samples[(static_cast<size_t>(y) * kSide + x) * 3 + 2] =
              static_cast<std::uint8_t>(std::lround(128 + 60 * std::sin(x * 0.01) + 50 * std::sin(y * 0.013 + x * 0.002)));
  TempDir dir;
  std::ofstream(dir / "large.png", std::ios::binary) << MakePng(png);
  // 36 megapixels and their overview: seconds of CPU in a sanitized build.
  ScopedLimits limits({60, TestEnv().Pictures().Limits().memory_bytes, 600});
  RecordingInterface ui;
  TForm1 form{TestEnv()};
  form.DoShow();
  ui.open_answers.push_back(dir / "large.png");
  form.Button4.Click();
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  ASSERT_NE(form.Image1.Picture().Bitmap()->Overview(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->OverviewFactor(), 2);
  form.MenuFit.Click();
  const TBitmap& canvas = *form.Image1.Picture().Bitmap();
  double difference = 0;
  for (int j = 0; j < 360; ++j)
    for (int i = 0; i < 360; ++i) {
      double sum = 0;  // the picture's own mean over the canvas pixel's area
      for (int y = j * kSide / 360; y < (j + 1) * kSide / 360; ++y)
        for (int x = i * kSide / 360; x < (i + 1) * kSide / 360; ++x) sum += png.samples[(static_cast<size_t>(y) * kSide + x) * 3];
      const double mean = sum / ((((j + 1) * kSide / 360) - j * kSide / 360) * (((i + 1) * kSide / 360) - i * kSide / 360));
      difference += std::abs(GetRValue(canvas.Pixel(i, j)) - mean);
    }
  EXPECT_LT(difference / (360 * 360), 1.0);
}

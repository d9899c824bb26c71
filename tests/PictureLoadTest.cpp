/*
 * Drives picture loading through the main window. Each test writes its files into a temporary
 * directory, queues a path as the open dialog's answer and clicks Button4 through Load, then looks
 * at the message boxes, the canvas and, in some tests, the exported tiles. The last test also runs
 * the command-line exporter as a separate process and compares its tiles with the window's.
 */
#include <gtest/gtest.h>

#include "tests/JpegDecode.h"
#include <sys/stat.h>

#include "tests/HostileFiles.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A 640 x 480 24-bit bitmap: red rises to the right, green downwards, blue 90.
std::string Bmp640x480() {
  std::string pixels;
  // Bitmap rows are stored from the bottom up, so row 479 goes first. A row is 640 * 3 = 1920
  // bytes, a multiple of four, and needs no padding.
  for (int row = 479; row >= 0; --row)
    for (int x = 0; x < 640; ++x) {
      pixels += static_cast<char>(90);
      pixels += static_cast<char>(row * 255 / 479);
      pixels += static_cast<char>(x * 255 / 639);
    }
  return MakeBmp({40, 640, 480, 24, 0, {}, {}, pixels});
}

class PictureLoadTest : public ::testing::Test {
 protected:
  PictureLoadTest() { form.DoShow(); }

  // The answer is queued before the click, because the click itself opens the dialog that takes
  // it.
  void Load(const std::string& path) {
    ui.open_answers.push_back(path);
    form.Button4.Click();
  }

  // Members are built in this order, so ui and dir exist before the form and outlive it.
  RecordingInterface ui;
  TempDir dir;
  TForm1 form;
};

}  // namespace

TEST_F(PictureLoadTest, A640x480BitmapIsStampedAtItsOwnPixelsAndExportedFromItsTopLeft) {
  WriteFile(dir / "photo.bmp", Bmp640x480());
  form.Edit1.SetTextByUser("x");  // the stamp font on the old canvas
  Load(dir / "photo.bmp");
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  // The reference is read again after the stamp and the export, so it relies on neither of them
  // replacing the bitmap.
  TBitmap& b = *form.Image1.Picture.Bitmap();
  ASSERT_EQ(b.Width(), 640);
  ASSERT_EQ(b.Height(), 480);
  EXPECT_EQ(b.Pixel(639, 0), RGBColor(255, 0, 90));
  EXPECT_EQ(b.Pixel(0, 479), RGBColor(0, 255, 90));
  EXPECT_EQ(form.Image1.Canvas().Font.Size, 9);  // a new raster, a new drawing state
  EXPECT_EQ(form.Edit1.Text(), "x");              // loading leaves the field alone

  form.Edit1.SetTextByUser("A");
  EXPECT_EQ(b.Pixel(2, 2), clWhite);               // inside the stamp's box at (1, 1)
  EXPECT_EQ(b.Pixel(0, 0), RGBColor(0, 0, 90));   // outside it, the picture
  EXPECT_EQ(b.Pixel(100, 100), RGBColor(100 * 255 / 639, 100 * 255 / 479, 90));

  ui.save_answers.push_back(dir / "quiz.htm");
  form.Button1.Click();
  ASSERT_TRUE(ui.boxes.empty());
  DecodedImage tile12;
  ASSERT_TRUE(DecodeJpegForTest(ReadBytes(dir / "quiz/quiz12.jpg"), tile12));  // 270..360 x 180..270
  // The tile's centre (45, 45) is raster pixel (315, 225), where red is 125 and green 119; the
  // tolerance of 6 allows for JPEG loss.
  EXPECT_NEAR(tile12.R(45, 45), 315 * 255 / 639, 6);
  EXPECT_NEAR(tile12.G(45, 45), 225 * 255 / 479, 6);
  // The grid is 360 pixels long on the raster.
  EXPECT_EQ(b.Pixel(359, 90), clBlack);
  // The picture has blue 90 everywhere, so black at these points can only be a grid line. Lines
  // cover 0 to 359 and stop there, although this raster goes on to the right and below.
  EXPECT_NE(b.Pixel(360, 90), clBlack);
  EXPECT_NE(b.Pixel(90, 360), clBlack);
}

TEST_F(PictureLoadTest, JpegFilesAreDecodedAtLoadAndEditable) {
  WriteFile(dir / "photo.jpg", MakeJpeg(64, 48, 3, JCS_RGB, TwoHalves(64, 48, {255, 0, 0}, {0, 0, 255})));
  Load(dir / "photo.jpg");
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  ASSERT_NE(form.Image1.Picture.Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture.Bitmap()->Width(), 64);
  form.Edit1.SetTextByUser("A");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PictureLoadTest, OtherExtensionsAreIgnoredSilently) {
  std::string jpeg = MakeJpeg(8, 8, 3, JCS_RGB, TwoHalves(8, 8, {9, 9, 9}, {9, 9, 9}));
  auto before = CanvasBytes(form.Image1);
  // The match is exact: capitals, .jpeg and a name without a dot do not count. Each file holds the
  // same decodable JPEG, so one that got through would change the canvas or show a box.
  for (const char* name : {"photo.JPG", "photo.jpeg", "jpg", "photo.BMP", "photo.png"}) {
    WriteFile(dir / name, jpeg);
    Load(dir / name);
  }
  Load("");  // cancelled
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(CanvasBytes(form.Image1), before);
}

TEST_F(PictureLoadTest, FailuresShowTheirMessageAndKeepTheCanvas) {
  // The stamp makes the canvas differ from a blank one, so a failed load that reset it would be
  // noticed.
  form.Edit1.SetTextByUser("A");
  const auto before = CanvasBytes(form.Image1);
  std::string bmp = Bmp640x480();
  WriteFile(dir / "damaged.jpg", "\xFF\xD8\xFF\xE0 this is no jpeg");
  WriteFile(dir / "empty.jpg", "");
  // Header and early rows are intact, so the failure comes only while the pixels are being read.
  WriteFile(dir / "cut.bmp", bmp.substr(0, bmp.size() / 2));
  // 900 million pixels declared and none supplied: the answer is about the size, so the size has
  // to be judged before the pixels are missed.
  WriteFile(dir / "huge.bmp", MakeBmp({40, 30000, 30000, 24, 0, {}, {}, ""}));
  WriteFile(dir / "scans.jpg", ScanBomb(64, 64, 1000));
  // 12247 * 12247 is 149,989,009, just under 150 million, so the pixel limit lets it pass and the
  // refusal has to come from the memory needed.
  WriteFile(dir / "memory.jpg", ProgressiveClaiming(12247, 12247, 1));
  // An ordinary open for reading would wait for a writer that never comes, and the test would
  // hang; the load has to refuse the pipe instead.
  ASSERT_EQ(mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {dir / "missing.jpg", "ファイル " + dir / "missing.jpg" + " は開けません."},
      {dir / "missing.bmp", "ファイル " + dir / "missing.bmp" + " は開けません."},
      {dir / "empty.jpg", "JPEG エラー #"},
      {dir / "damaged.jpg", "JPEG エラー #"},
      {dir / "cut.bmp", "ストリームからの読み込みエラー."},
      {dir / "huge.bmp", "画像が大きすぎます (30000 x 30000 ピクセル、上限は 150 メガピクセル)"},
      {dir / "pipe.jpg", "ファイル " + dir / "pipe.jpg" + " は開けません."},
      {dir / "scans.jpg", "JPEG エラー: スキャンが 100 を超えています."},
      {dir / "memory.jpg", "画像が大きすぎます (12247 x 12247 ピクセル、読み込みに"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ui.boxes.clear();
    Load(c.file);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].error);
    // Only the start is compared, because the JPEG error number and the end of the memory message
    // are not fixed here.
    EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text).substr(0, c.message.size()), c.message);
    EXPECT_EQ(CanvasBytes(form.Image1), before);
  }
}

TEST_F(PictureLoadTest, AnInvalidBitmapEmptiesTheCanvasWithoutAMessage) {
  WriteFile(dir / "text.bmp", "just some text, no bitmap");
  Load(dir / "text.bmp");
  EXPECT_TRUE(ui.boxes.empty());
  // Unlike the cut-off bitmap above, which keeps the old canvas, a file that does not begin as a
  // bitmap leaves no picture at all.
  EXPECT_TRUE(form.Image1.Picture.Empty());
  form.Edit1.SetTextByUser("A");  // the next drawing makes a new blank canvas
  ASSERT_NE(form.Image1.Picture.Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture.Bitmap()->Width(), 360);
}

TEST_F(PictureLoadTest, AZeroByteBitmapShowsWhiteAndExportsWhiteTiles) {
  WriteFile(dir / "zero.bmp", "");
  Load(dir / "zero.bmp");
  ASSERT_NE(form.Image1.Picture.Bitmap(), nullptr);
  // An empty file gives a bitmap of width 0, which is not the same as no bitmap: stamping and
  // exporting still have to work on it.
  EXPECT_EQ(form.Image1.Picture.Bitmap()->Width(), 0);
  form.Edit1.SetTextByUser("春");
  ui.save_answers.push_back(dir / "zero.htm");
  form.Button1.Click();
  EXPECT_TRUE(ui.boxes.empty());
  DecodedImage d;
  ASSERT_TRUE(DecodeJpegForTest(ReadBytes(dir / "zero/zero1.jpg"), d));
  // Reads the red sample of each of the 8,100 pixels. The assertion stops at the first dark one
  // instead of reporting thousands.
  for (int i = 0; i < 90 * 90; ++i) ASSERT_GE(d.rgb[i * 3], 250);
}

TEST_F(PictureLoadTest, CommandLinePictureExportEqualsTheWindows) {
  WriteFile(dir / "photo.jpg", MakeJpeg(400, 400, 3, JCS_RGB, TwoHalves(400, 400, {200, 30, 30}, {30, 30, 200})));
  Load(dir / "photo.jpg");
  form.Edit1.SetTextByUser(Ansi("春"));
  ui.save_answers.push_back(dir / "win.htm");
  form.Button1.Click();
  ASSERT_TRUE(ui.boxes.empty());
  std::string command = std::string(TESSARINE_EXPORT) + " --picture '" + (dir / "photo.jpg") + "' --text 春 '" +
                        (dir / "cli.htm") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Only the 17 tiles are compared, as the pages carry their own base names, cli and win.
  for (int n = 0; n <= 16; ++n)
    EXPECT_EQ(ReadBytes(dir / ("cli/cli" + std::to_string(n) + ".jpg")),
              ReadBytes(dir / ("win/win" + std::to_string(n) + ".jpg")))
        << n;

  std::string failing = std::string(TESSARINE_EXPORT) + " --picture '" + (dir / "none.jpg") + "' '" +
                        (dir / "x.htm") + "' 2>'" + (dir / "err.txt") + "'";
  EXPECT_NE(std::system(failing.c_str()), 0);
  EXPECT_EQ(ReadBytes(dir / "err.txt"), "ファイル " + dir / "none.jpg" + " は開けません.\n");
  // The picture is loaded before anything is made, so a failed load leaves no folder behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

// Loading a picture into the window: every format and extension, dropped
// files, fitting, failures keeping the canvas with their message, the old
// picture's memory freed first, and the exporter's pictures.
#include <gtest/gtest.h>
#include <jerror.h>

#include "tests/support/JpegDecode.h"
#include <sys/stat.h>

#include "platform/controls/ImageShown.h"
#include "tests/support/HostileFiles.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A 640 x 480 24-bit bitmap: red rises to the right, green downwards, blue 90.
std::string Bmp640x480() {
  std::string pixels;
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

  void Load(const std::string& path) {
    ui.open_answers.push_back(path);
    form.Button4.Click();
  }

  RecordingInterface ui;
  TempDir dir;
  TForm1 form{TestEnv()};
};

}  // namespace

TEST_F(PictureLoadTest, A640x480BitmapIsStampedAtItsOwnPixelsAndExportedFromItsTopLeft) {
  WriteFile(dir / "photo.bmp", Bmp640x480());
  form.Edit1.SetTextByUser("x");  // the stamp font on the old canvas
  Load(dir / "photo.bmp");
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  TBitmap& b = *form.Image1.Picture().Bitmap();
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
  EXPECT_NEAR(tile12.R(45, 45), 315 * 255 / 639, 6);
  EXPECT_NEAR(tile12.G(45, 45), 225 * 255 / 479, 6);
  // Shown in the 360 x 360 square: the part the export cut lit, the rest
  // dimmed, and over it the grid, 360 of the picture's pixels long.
  EXPECT_TRUE(form.Label2.Visible);
  ImageShown shown;
  ASSERT_TRUE(shown.Make(form.Image1, 360, 360));
  auto at = [&](int x, int y) { return shown.Pixels()[y * 360 + x]; };
  auto picture = [&](int x, int y) {  // the picture's pixel shown at (x, y), as 0xFFRRGGBB
    const TColor c = b.Pixel(x * 640 / 360, y * 480 / 360);
    return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
  };
  EXPECT_EQ(at(150, 68), 0xFF000000u);   // raster row 90
  EXPECT_EQ(at(51, 200), 0xFF000000u);   // raster column 90
  EXPECT_NE(at(51, 280), 0xFF000000u);   // below raster row 360
  EXPECT_EQ(at(100, 100), picture(100, 100));
  EXPECT_EQ(at(300, 100), 0xFF000000u | (((picture(300, 100) >> 1) & 0x7F7F7Fu) + 0x202020u));
  EXPECT_EQ(at(100, 300), 0xFF000000u | (((picture(100, 300) >> 1) & 0x7F7F7Fu) + 0x202020u));
  // The frame on the lit square's edge, pixel for pixel: the cut's 360
  // pixels end at view column 203 and row 270 (360 x 360 / 640 rounded up,
  // 360 x 360 / 480); its last column and row dark, the ones before light.
  const auto dimmed = [&](int x, int y) { return 0xFF000000u | (((picture(x, y) >> 1) & 0x7F7F7Fu) + 0x202020u); };
  const struct {
    int x, y;
    std::uint32_t shown;
  } edge[] = {
      {200, 100, picture(200, 100)}, {201, 100, 0xFFFFFFFFu}, {202, 100, 0xFF000000u}, {203, 100, dimmed(203, 100)},
      {100, 267, picture(100, 267)}, {100, 268, 0xFFFFFFFFu}, {100, 269, 0xFF000000u}, {100, 270, dimmed(100, 270)},
      {202, 269, 0xFF000000u},       {203, 269, dimmed(203, 269)}, {202, 270, dimmed(202, 270)},
  };
  for (const auto& e : edge) EXPECT_EQ(at(e.x, e.y), e.shown) << e.x << "," << e.y;
  // Fitted, the whole picture is what the export cuts.
  form.MenuFit.Click();
  EXPECT_FALSE(form.Label2.Visible);
  ASSERT_TRUE(shown.Make(form.Image1, 360, 360));
  const TColor fitted = form.Image1.Picture().Bitmap()->Pixel(300, 300);
  EXPECT_EQ(at(300, 300), 0xFF000000u | GetRValue(fitted) << 16 | GetGValue(fitted) << 8 | GetBValue(fitted));
}

TEST_F(PictureLoadTest, JpegFilesAreDecodedAtLoadAndEditable) {
  WriteFile(dir / "photo.jpg", MakeJpeg(64, 48, 3, JCS_RGB, TwoHalves(64, 48, {255, 0, 0}, {0, 0, 255})));
  Load(dir / "photo.jpg");
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  ASSERT_NE(form.Image1.Picture().Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 64);
  form.Edit1.SetTextByUser("A");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PictureLoadTest, ExtensionsInAnyCaseAndPngAndWebPLoad) {
  std::vector<std::uint8_t> rgb = TwoHalves(40, 30, {200, 30, 30}, {30, 30, 200}), rgba;
  for (size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  const std::string jpeg = MakeJpeg(40, 30, 3, JCS_RGB, rgb);
  const std::string files[][2] = {
      {"IMG_0001.JPG", jpeg},
      {"b.jpeg", jpeg},
      {"c.JPEG", jpeg},
      {"d.BMP", MakeBmp({40, 40, -30, 24, 0, {}, {}, [&] {
                           std::string bgr;
                           for (size_t i = 0; i < rgb.size(); i += 3) bgr += {char(rgb[i + 2]), char(rgb[i + 1]), char(rgb[i])};
                           return bgr;
                         }()})},
      {"p.png", MakePng({40, 30, PNG_COLOR_TYPE_RGB, 8, rgb})},
      {"w.webp", MakeWebP(40, 30, rgba, true)},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    form.Button2.Click();
    WriteFile(dir / name, bytes);
    Load(dir / name);
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
    const TBitmap* b = form.Image1.Picture().Bitmap();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Width(), 40);
    ASSERT_EQ(b->Height(), 30);
    EXPECT_NEAR(GetRValue(b->Pixel(5, 15)), 200, 8);
    EXPECT_NEAR(GetBValue(b->Pixel(35, 15)), 200, 8);
  }
}

TEST_F(PictureLoadTest, DamagedFilesKeepTheirLoadsBehaviourWhateverTheCase) {
  WriteFile(dir / "text.BMP", "no bitmap at all");
  Load(dir / "text.BMP");  // the guarded load: emptied, no message
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(form.Image1.Picture().Empty());

  form.Button2.Click();
  const auto before = CanvasBytes(form.Image1);
  WriteFile(dir / "text.png", "no picture at all");
  WriteFile(dir / "text.JPG", "no picture at all");
  Load(dir / "text.png");
  Load(dir / "text.JPG");
  EXPECT_EQ(ui.Shown(), (std::vector<std::string>{"error: PNG イメージが不正です.",
                                                  "error: JPEG エラー #" + std::to_string(JERR_NO_SOI) + "."}));
  EXPECT_EQ(CanvasBytes(form.Image1), before);
}

TEST_F(PictureLoadTest, NamesOfOtherFormatsAreRefusedWithAMessage) {
  auto before = CanvasBytes(form.Image1);
  for (const char* name : {"photo.gif", "jpg", "photo.jpg.txt"}) {
    WriteFile(dir / name, MakeJpeg(8, 8, 1, JCS_GRAYSCALE, std::vector<std::uint8_t>(64)));
    Load(dir / name);
  }
  Load("");  // cancelled: nothing at all
  EXPECT_EQ(ui.Shown(), std::vector<std::string>(3, "message: この形式の画像ファイルは読み込めません"));
  EXPECT_EQ(CanvasBytes(form.Image1), before);
}

TEST_F(PictureLoadTest, ADroppedFileLoadsAsTheLoadButtonLoadsIt) {
  WriteFile(dir / "photo.bmp", Bmp640x480());
  WriteFile(dir / "notes.txt", "text");
  form.DropFiles({dir / "photo.bmp", dir / "notes.txt"});  // the first file counts
  ASSERT_NE(form.Image1.Picture().Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 640);
  EXPECT_EQ(form.OpenDialog1.FileName, dir / "photo.bmp");
  form.DropFiles({dir / "notes.txt"});
  form.DropFiles({dir / "missing.jpg"});
  EXPECT_EQ(ui.Shown(), (std::vector<std::string>{"message: この形式の画像ファイルは読み込めません",
                                                  "error: ファイル " + dir / "missing.jpg" + " は開けません."}));
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 640);
}

TEST_F(PictureLoadTest, FitMakesTheWholePictureTheCanvas) {
  WriteFile(dir / "photo.bmp", Bmp640x480());
  Load(dir / "photo.bmp");
  form.MenuFit.Click();
  const TBitmap& b = *form.Image1.Picture().Bitmap();
  ASSERT_EQ(b.Width(), 360);
  ASSERT_EQ(b.Height(), 360);
  // 640 x 480 shrunk by 3/4 to 480 x 360; the middle 360 columns are source
  // columns 80..560, all 480 rows. Red rises to the right, green downwards.
  EXPECT_NEAR(GetRValue(b.Pixel(0, 180)), 80 * 255 / 639, 2);
  EXPECT_NEAR(GetRValue(b.Pixel(359, 180)), 559 * 255 / 639, 2);
  EXPECT_NEAR(GetGValue(b.Pixel(180, 0)), 0, 2);
  EXPECT_NEAR(GetGValue(b.Pixel(180, 359)), 255, 2);
  form.Button2.Click();
  form.Image1.Picture().Clear();
  form.MenuFit.Click();  // nothing to fit
  EXPECT_TRUE(form.Image1.Picture().Empty());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PictureLoadTest, FailuresShowTheirMessageAndKeepTheCanvas) {
  form.Edit1.SetTextByUser("A");
  const auto before = CanvasBytes(form.Image1);
  std::string bmp = Bmp640x480();
  WriteFile(dir / "damaged.jpg", "\xFF\xD8\xFF\xE0 this is no jpeg");
  WriteFile(dir / "empty.jpg", "");
  WriteFile(dir / "cut.bmp", bmp.substr(0, bmp.size() / 2));
  WriteFile(dir / "huge.bmp", MakeBmp({40, 30000, 30000, 24, 0, {}, {}, ""}));
  WriteFile(dir / "scans.jpg", ScanBomb(64, 64, 1000));
  WriteFile(dir / "memory.jpg", ScansClaiming(12247, 12247, 1));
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
    {
      Deadline limit("the load of " + c.file);
      Load(c.file);
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].error);
    EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text).substr(0, c.message.size()), c.message);
    EXPECT_EQ(CanvasBytes(form.Image1), before);
  }
}

// One picture's memory at a time: a picture loaded over another lets the
// old one go before it takes its own memory; a load that fails keeps it.
TEST_F(PictureLoadTest, TheOldPictureGoesBeforeTheNewOneTakesItsMemory) {
  WriteFile(dir / "a.bmp", Bmp640x480());
  WriteFile(dir / "b.bmp", MakeBmp({40, 64, 48, 24, 0, {}, {}, std::string(64 * 48 * 3, 'b')}));
  WriteFile(dir / "damaged.jpg", "\xFF\xD8\xFF\xE0 this is no jpeg");
  Load(dir / "a.bmp");
  const auto a = CanvasBytes(form.Image1);
  bool went = false;
  PictureDecoder& decoder = TestEnv().Pictures();
  FileSystem& files = TestEnv().Files();
  EXPECT_THROW(form.Image1.Picture().LoadFromFile(decoder, files, dir / "damaged.jpg", {}, [&] { went = true; }), EJPEG);
  EXPECT_FALSE(went);
  EXPECT_EQ(CanvasBytes(form.Image1), a);
  bool empty_then = false;
  form.Image1.Picture().LoadFromFile(decoder, files, dir / "b.bmp", {}, [&] { empty_then = form.Image1.Picture().Empty(); });
  EXPECT_TRUE(empty_then);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 64);
  // Through the window's load, the frame goes with the picture it framed.
  form.MenuFit.Click();
  ASSERT_NE(form.Document.Framing(), nullptr);
  Load(dir / "a.bmp");
  EXPECT_EQ(form.Document.Framing(), nullptr);
}

TEST_F(PictureLoadTest, AnInvalidBitmapEmptiesTheCanvasWithoutAMessage) {
  WriteFile(dir / "text.bmp", "just some text, no bitmap");
  Load(dir / "text.bmp");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(form.Image1.Picture().Empty());
  form.Edit1.SetTextByUser("A");  // the next drawing makes a new blank canvas
  ASSERT_NE(form.Image1.Picture().Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 360);
}

TEST_F(PictureLoadTest, AZeroByteBitmapIsNoBitmap) {
  WriteFile(dir / "zero.bmp", "");
  Load(dir / "zero.bmp");  // the canvas is emptied, as for any invalid bitmap
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(form.Image1.Picture().Empty());
  std::string err;
  EXPECT_EQ(RunExporter({"--picture", dir / "zero.bmp", dir / "zero.htm"}, &err), 1);
  EXPECT_EQ(err, "ビットマップイメージが不正です\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "zero"));
}

namespace {

// A 400 x 400 picture: red rises to the right, green downwards, blue 100.
std::vector<std::uint8_t> Gradient400() {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) rgb.insert(rgb.end(), {std::uint8_t(x * 255 / 399), std::uint8_t(y * 255 / 399), 100});
  return rgb;
}

// The mean difference per sample between exported tile n and the region of
// `picture` (width `w`, RGB) it should show.
double TileDifference(const std::string& tile_file, int n, const std::vector<std::uint8_t>& picture, int w) {
  DecodedImage tile;
  EXPECT_TRUE(DecodeJpegForTest(ReadBytes(tile_file), tile)) << tile_file;
  if (tile.width != 90) return 1e9;
  const int left = 90 * ((n - 1) % 4), top = 90 * ((n - 1) / 4);
  double sum = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 90; ++x)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(tile.rgb[(y * 90 + x) * 3 + c] - picture[((top + y) * w + left + x) * 3 + c]);
  return sum / (90 * 90 * 3);
}

}  // namespace

TEST(PictureExporter, EveryFormatExportsItsTopLeftSquare) {
  TempDir dir;
  const std::vector<std::uint8_t> rgb = Gradient400();
  std::vector<std::uint8_t> rgba;
  std::string bgr;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    bgr += {char(rgb[i + 2]), char(rgb[i + 1]), char(rgb[i])};
  }
  const std::string jpeg = MakeJpeg(400, 400, 3, JCS_RGB, rgb);
  const std::pair<std::string, std::string> files[] = {
      {"a.JPG", jpeg},
      {"b.jpeg", jpeg},
      {"c.JPEG", jpeg},
      {"d.BMP", MakeBmp({40, 400, -400, 24, 0, {}, {}, bgr})},
      {"p.png", MakePng({400, 400, PNG_COLOR_TYPE_RGB, 8, rgb})},
      {"w.webp", MakeWebP(400, 400, rgba, false)},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    WriteFile(dir / name, bytes);
    const std::string base = name.substr(0, 1);
    std::string err;
    ASSERT_EQ(RunExporter({"--picture", dir / name, dir / (base + ".htm")}, &err), 0) << err;
    for (int n : {1, 4, 6, 13, 16})
      EXPECT_LT(TileDifference(dir / (base + "/" + base + std::to_string(n) + ".jpg"), n, rgb, 400), 3.0) << n;
  }
}

TEST(PictureExporter, TransparencyOrientationAndFit) {
  TempDir dir;
  // Left half clear, right half opaque red: white and red tiles.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) rgba.insert(rgba.end(), {std::uint8_t(x < 200 ? 0 : 255), 0, 0, std::uint8_t(x < 200 ? 0 : 255)});
  WriteFile(dir / "clear.png", MakePng({400, 400, PNG_COLOR_TYPE_RGBA, 8, rgba}));
  // Stored 720 x 400, red above blue, turned right by its Exif orientation:
  // upright it is 400 x 720 with blue on the left and red on the right.
  WriteFile(dir / "turned.jpg",
            WithExifOrientation(MakeJpeg(720, 400, 3, JCS_RGB,
                                         [] {
                                           std::vector<std::uint8_t> s;
                                           for (int y = 0; y < 400; ++y)
                                             for (int x = 0; x < 720; ++x)
                                               s.insert(s.end(), {std::uint8_t(y < 200 ? 255 : 0), 0, std::uint8_t(y < 200 ? 0 : 255)});
                                           return s;
                                         }()),
                                6));
  // 720 x 480 with red and blue bands outside the middle 480 columns.
  std::vector<std::uint8_t> wide;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 720; ++x)
      wide.insert(wide.end(), {std::uint8_t(x < 120 ? 255 : 0), std::uint8_t(x >= 120 && x < 600 ? 255 : 0), std::uint8_t(x >= 600 ? 255 : 0)});
  WriteFile(dir / "wide.png", MakePng({720, 480, PNG_COLOR_TYPE_RGB, 8, wide}));

  auto tile = [&](const std::string& base, int n) {
    DecodedImage d;
    EXPECT_TRUE(DecodeJpegForTest(ReadBytes(dir / (base + "/" + base + std::to_string(n) + ".jpg")), d));
    return d;
  };
  ASSERT_EQ(RunExporter({"--picture", dir / "clear.png", dir / "clear.htm"}), 0);
  EXPECT_GT(tile("clear", 1).Grey(45, 45), 250);
  EXPECT_GT(tile("clear", 4).R(45, 45), 240);
  EXPECT_LT(tile("clear", 4).G(45, 45), 15);

  ASSERT_EQ(RunExporter({"--picture", dir / "turned.jpg", dir / "turned.htm"}), 0);
  EXPECT_GT(tile("turned", 1).B(45, 45), 230);   // left: what was below
  EXPECT_GT(tile("turned", 16).R(45, 45), 230);  // right: what was above

  ASSERT_EQ(RunExporter({"--picture", dir / "wide.png", "--fit", dir / "fit.htm"}), 0);
  ASSERT_EQ(RunExporter({"--picture", dir / "wide.png", dir / "cut.htm"}), 0);
  for (int n : {1, 4, 13, 16}) {
    DecodedImage fitted = tile("fit", n);
    EXPECT_GT(fitted.G(2, 45), 240) << n;
    EXPECT_GT(fitted.G(87, 45), 240) << n;
    EXPECT_LT(fitted.R(2, 45) + fitted.B(87, 45), 20) << n;
  }
  EXPECT_GT(tile("cut", 1).R(10, 45), 240);  // without --fit: the top-left cut, red band included
}

TEST(PictureExporter, APictureThatCannotBeUsedWritesNothing) {
  TempDir dir;
  WriteFile(dir / "x.gif", "GIF89a");
  WriteFile(dir / "damaged.bmp", "no bitmap at all");
  const std::pair<std::string, std::string> cases[] = {
      {"x.gif", "この形式の画像ファイルは読み込めません\n"},
      {"missing.png", "ファイル " + dir / "missing.png" + " は開けません.\n"},
      {"damaged.bmp", "ビットマップイメージが不正です\n"},
  };
  for (const auto& [name, message] : cases) {
    std::string err;
    EXPECT_EQ(RunExporter({"--picture", dir / name, dir / "out.htm"}, &err), 1) << name;
    EXPECT_EQ(err, message);
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << name;
  }
  EXPECT_EQ(RunExporter({"--fit", dir / "out.htm"}), 2);
}

/*
 * Drives the form's export command with a recorded save answer, then inspects message boxes,
 * files, decoded tiles and canvas. The tests fix the order of an export: tiles are cut in number
 * order, the grid is drawn on the canvas after them, and the page is written last. A failed tile
 * therefore leaves the canvas untouched, a failed page leaves the grid on it, and a second export
 * finds the first one's grid in its tiles. The last test compares the command line program with
 * the window.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/sysutils/FaultInjectingFileSystem.h"
#include "tests/JpegDecode.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"

namespace fs = std::filesystem;

namespace {

// A missing folder gives an empty map instead of an exception. Looking up an absent name with []
// inserts an empty entry, so the tests check the map's size before they index it.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// A failed decode records a test failure but still returns, so the caller goes on with whatever
// the decoder left in d.
DecodedImage DecodeFile(const std::string& path) {
  DecodedImage d;
  EXPECT_TRUE(DecodeJpegForTest(ReadBytes(path), d)) << path;
  return d;
}

// Members are constructed in the order of declaration, so ui and dir exist before form and outlive
// it. The form is shown once all three are in place.
class ExportTest : public ::testing::Test {
 protected:
  ExportTest() { form.DoShow(); }

  // Runs the export command with `answer` as the save dialog's answer.
  void Export(const std::string& answer) {
    // The answer must be queued before the click, which runs the export to its end. An empty
    // answer stands for a cancelled dialog.
    ui.save_answers.push_back(answer);
    form.Button1.Click();
  }
  const TBitmap& Canvas() { return *form.Image1.Picture.Bitmap(); }

  RecordingInterface ui;
  TempDir dir;
  TForm1 form;
};

}  // namespace

TEST_F(ExportTest, BlankCanvasGivesWhiteTilesAYellowBlankTileAndThePage) {
  Export(dir / "quiz.html");
  EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  auto files = FolderContents(dir / "quiz");
  // Sixteen tiles, the blank tile 0 and the page. The answer ended in .html, yet the page is
  // quiz.htm.
  EXPECT_EQ(files.size(), 18u);
  EXPECT_EQ(files["quiz.htm"], Fixture("page-quiz.htm"));
  for (int n = 1; n <= 16; ++n) {
    DecodedImage d = DecodeFile(dir / ("quiz/quiz" + std::to_string(n) + ".jpg"));
    ASSERT_EQ(d.width, 90);
    // JPEG is lossy, so white is accepted from 250 up instead of exactly 255.
    for (int i = 0; i < 90 * 90; ++i) ASSERT_GE(d.rgb[i * 3], 250) << "tile " << n;
  }
  for (int n = 0; n <= 16; ++n) {  // one whole JFIF stream each, nothing around it
    const std::string& tile = files["quiz" + std::to_string(n) + ".jpg"];
    // The explicit length of 13 keeps the zero bytes inside the literal, which would otherwise end
    // the string early.
    EXPECT_TRUE(tile.starts_with(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01", 13))) << n;
    EXPECT_TRUE(tile.ends_with("\xFF\xD9")) << n;
  }
  DecodedImage blank = DecodeFile(dir / "quiz/quiz0.jpg");
  for (int i = 0; i < 90 * 90; ++i) {
    ASSERT_GE(blank.R(i % 90, i / 90), 248);
    ASSERT_GE(blank.G(i % 90, i / 90), 248);
    ASSERT_LE(blank.B(i % 90, i / 90), 8);
  }
  EXPECT_TRUE(form.Memo1.Lines.empty());
  EXPECT_EQ(form.CanvasWidth, 360);
  EXPECT_EQ(form.CanvasHeight, 360);
  // The grid lies on the canvas: three rows and three columns, 360 long.
  for (int i = 0; i < 360; ++i) {
    for (int at : {90, 180, 270}) {
      EXPECT_EQ(Canvas().Pixel(i, at), clBlack);
      EXPECT_EQ(Canvas().Pixel(at, i), clBlack);
    }
    // Row 91 lies just under the line at 90, so it is black only where the three columns cross it.
    // This shows the lines to be one pixel thick.
    EXPECT_EQ(Canvas().Pixel(i, 91), i == 90 || i == 180 || i == 270 ? clBlack : clWhite);
  }
}

TEST_F(ExportTest, TilesCutFromAPaintedCanvasSitInTheirCells) {
  TCanvas& c = form.Image1.Canvas();
  for (int n = 1; n <= 16; ++n) {  // tile n gets grey level 15 * n, with a red corner
    // Tiles are numbered row by row from 1: tile 6 has column 1 and row 1, so its cell starts at
    // (90, 90) and its grey level is 90.
    int col = (n - 1) % 4, row = (n - 1) / 4;
    c.Brush.Color = RGBColor(15 * n, 15 * n, 15 * n);
    c.FillRect(Rect(90 * col, 90 * row, 90 * col + 90, 90 * row + 90));
    c.Brush.Color = RGBColor(255, 0, 0);
    c.FillRect(Rect(90 * col, 90 * row, 90 * col + 16, 90 * row + 16));
  }
  Export(dir / "paint.htm");
  for (int n = 1; n <= 16; ++n) {
    DecodedImage d = DecodeFile(dir / ("paint/paint" + std::to_string(n) + ".jpg"));
    // The point (60, 60) is well clear of the 16 pixel red corner, and (4, 4) is inside it. A tile
    // cut from the wrong cell would miss its grey level by at least 15.
    EXPECT_NEAR(d.Grey(60, 60), 15 * n, 4) << "tile " << n;
    EXPECT_GT(d.R(4, 4), 200) << "tile " << n;
    EXPECT_LT(d.G(4, 4), 60) << "tile " << n;
  }
}

TEST_F(ExportTest, SecondExportCutsTheFirstExportsGrid) {
  Export(dir / "one.htm");
  Export(dir / "two.htm");
  ASSERT_TRUE(ui.boxes.empty());
  for (int n = 1; n <= 16; ++n) {
    DecodedImage d = DecodeFile(dir / ("two/two" + std::to_string(n) + ".jpg"));
    // A line at 90, 180 or 270 is the first pixel column or row of the tile after it. Tile 2
    // starts at x = 90 and gets a dark left edge, tile 5 starts at y = 90 and gets a dark top, and
    // tile 1 has neither. Right edges stay light.
    bool dark_column = (n - 1) % 4 != 0, dark_row = n > 4;
    EXPECT_EQ(d.Grey(0, 45) < 128, dark_column) << "tile " << n;
    EXPECT_EQ(d.Grey(45, 0) < 128, dark_row) << "tile " << n;
    EXPECT_GT(d.Grey(45, 45), 240) << "tile " << n;
    EXPECT_GT(d.Grey(89, 45), 200) << "tile " << n;
  }
}

TEST_F(ExportTest, RefusalsWriteNothingAndKeepCanvasAndEarlierFiles) {
  Export(dir / "quiz.htm");
  auto before = FolderContents(dir / "quiz");
  auto canvas = CanvasBytes(form.Image1);
  // In turn: a name whose folder the first export made, the same name without extension, an
  // extension alone, a parent folder that does not exist, and a path ending in a slash.
  for (std::string answer : {dir / "quiz.htm", dir / "quiz", dir / ".htm", dir / "missing/quiz.htm", dir / "new/"}) {
    ui.boxes.clear();
    Export(answer);
    ASSERT_EQ(ui.boxes.size(), 1u) << answer;
    EXPECT_FALSE(ui.boxes[0].error);
    EXPECT_EQ(ui.boxes[0].title, "tessarine");
    EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), "ファイル名を変更して保存してください");
  }
  EXPECT_EQ(FolderContents(dir / "quiz"), before);
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_FALSE(fs::exists(dir / "new"));
  // The first export's folder is still the only entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ExportTest, CancelChangesNothing) {
  auto canvas = CanvasBytes(form.Image1);
  Export("");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

TEST_F(ExportTest, TileThatCannotBeCreatedStopsBeforeTheGrid) {
  FaultInjectingFileSystem faulty(FileSystem::Real());
  // Declared after faulty, so it is destroyed first, while the file system it was given still
  // exists.
  ScopedFileSystem use(faulty);
  faulty.DenyCreate([](const std::string& p) { return p.ends_with("/quiz5.jpg"); });
  auto canvas = CanvasBytes(form.Image1);
  Export(dir / "quiz.htm");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].error);
  // The box shows the exception's message with a full stop added.
  EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), "ファイル " + dir / "quiz/quiz5.jpg" + " を作成できません.");
  auto files = FolderContents(dir / "quiz");
  // Only the tiles before the fifth exist: the blank tile and the page come later in the export.
  EXPECT_EQ(files.size(), 4u);
  for (const char* name : {"quiz1.jpg", "quiz2.jpg", "quiz3.jpg", "quiz4.jpg"}) EXPECT_TRUE(files.count(name));
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_TRUE(form.Memo1.Lines.empty());
}

TEST_F(ExportTest, DiskThatFillsDuringTileSevenKeepsWhatWasWritten) {
  // Measure a blank canvas's tile, then give the disk room for six and a bit.
  Export(dir / "measure.htm");
  size_t tile = ReadBytes(dir / "measure/measure1.jpg").size();
  form.Button2.Click();  // a fresh blank canvas without the grid
  FaultInjectingFileSystem faulty(FileSystem::Real());
  ScopedFileSystem use(faulty);
  // Six tiles use up the budget except for 100 bytes, which is all that quiz7.jpg receives before
  // the write fails. The sum works only while the blank tiles have one size, hence the fresh
  // canvas after the measuring export.
  faulty.FillDiskAfter(6 * tile + 100);
  auto canvas = CanvasBytes(form.Image1);
  Export(dir / "quiz.htm");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].error);
  EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), "ストリームへの書き込みエラー.");
  auto files = FolderContents(dir / "quiz");
  EXPECT_EQ(files.size(), 7u);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(files["quiz" + std::to_string(n) + ".jpg"].size(), tile);
  EXPECT_EQ(files["quiz7.jpg"].size(), 100u);
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_TRUE(form.Memo1.Lines.empty());
}

TEST_F(ExportTest, PageThatCannotBeWrittenLeavesTilesAndGrid) {
  FaultInjectingFileSystem faulty(FileSystem::Real());
  ScopedFileSystem use(faulty);
  faulty.DenyCreate([](const std::string& p) { return p.ends_with(".htm"); });
  Export(dir / "quiz.htm");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(ui.boxes[0].error);
  EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), "ファイル " + dir / "quiz/quiz.htm" + " を作成できません.");
  auto files = FolderContents(dir / "quiz");
  // The sixteen tiles and the blank one are complete before the page is tried.
  EXPECT_EQ(files.size(), 17u);
  EXPECT_EQ(Canvas().Pixel(10, 90), clBlack);
  EXPECT_TRUE(form.Memo1.Lines.empty());
}

TEST_F(ExportTest, FilesKeepTheRealNameWhileThePageEscapesIt) {
  Export(dir / "a#b.htm");
  ASSERT_TRUE(ui.boxes.empty());
  auto files = FolderContents(dir / "a#b");
  EXPECT_EQ(files.size(), 18u);
  EXPECT_TRUE(files.count("a#b16.jpg"));
  // A bare # in an address would start a fragment, so the page writes %23 for it.
  EXPECT_NE(files["a#b.htm"].find("<IMG SRC=\"a%23b16.jpg\""), std::string::npos);
}

TEST(Exporter, CommandLineWritesWhatTheWindowWritesAndReportsRefusals) {
  TempDir dir;
  std::string exe = TESSARINE_EXPORT;
  std::string command = exe + " '" + (dir / "cli.htm") + "' 2>'" + (dir / "err.txt") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadBytes(dir / "err.txt"), "");

  RecordingInterface ui;
  TForm1 form;
  form.DoShow();
  ui.save_answers.push_back(dir / "win.htm");
  form.Button1.Click();
  // The base name does not enter the tiles, so cli and win must match byte for byte.
  for (int n = 0; n <= 16; ++n)
    EXPECT_EQ(ReadBytes(dir / ("cli/cli" + std::to_string(n) + ".jpg")),
              ReadBytes(dir / ("win/win" + std::to_string(n) + ".jpg")));

  // The same command now meets the folder its first run made, and is refused with the window's
  // text.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadBytes(dir / "err.txt"), "ファイル名を変更して保存してください\n");
}

// The export from the window: the tiles and the page from a blank or painted
// canvas, refusals and cancel writing nothing, a failed export taking back
// exactly what it made and saying which file and why, and the command-line
// exporter writing byte for byte what the window writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/controls/ImageShown.h"
#include "platform/graphics/Screen.h"
#include "platform/sysutils/FaultInjectingFileSystem.h"
#include "tests/support/JpegDecode.h"
#include "tests/support/JpegStream.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/SwitchedFileSystem.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

namespace fs = std::filesystem;

namespace {

// A folder that is not there reads as empty, so a caller can compare it without a check of its
// own. Subfolders are not entered but still get an entry under their name, which is how a leftover
// folder shows up in a comparison.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

DecodedImage DecodeFile(const std::string& path) {
  DecodedImage d;
  EXPECT_TRUE(DecodeJpegForTest(ReadBytes(path), d)) << path;
  return d;
}

// The members are built in the order they are declared, so the form comes last, over the files it
// writes through, and is destroyed first. The constructor's body shows the form once all of them
// exist.
class ExportTest : public ::testing::Test {
 protected:
  ExportTest() { form.DoShow(); }

  // Runs the export command with `answer` as the save dialog's answer.
  void Export(const std::string& answer) {
    // The answer has to be waiting before the click, because the click runs the whole export,
    // dialog included. An empty answer stands for cancel.
    ui.save_answers.push_back(answer);
    form.Button1.Click();
  }
  const TBitmap& Canvas() { return *form.Image1.Picture().Bitmap(); }

  RecordingInterface ui;
  TempDir dir;
  // The files the window writes: the system's, or for a while a failing one.
  SwitchedFileSystem files{TestEnv().Files()};
  TForm1 form{TestEnv().WithFiles(files)};
};

}  // namespace

TEST_F(ExportTest, BlankCanvasGivesWhiteTilesAYellowBlankTileAndThePage) {
  Export(dir / "quiz.html");
  EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  auto files = FolderContents(dir / "quiz");
  // Sixteen tiles, the blank tile 0 and the page make 18. The count is taken before the lookups
  // below, since operator[] adds an empty entry for a name that is missing; such a file then fails
  // its comparison instead of stopping the test.
  EXPECT_EQ(files.size(), 18u);
  EXPECT_EQ(files["quiz.htm"], Fixture("page-quiz.htm"));
  // Each tile is exactly what libjpeg makes of its pixels at quality 90 with
  // baseline tables: white, and yellow for the blank tile.
  const std::string white = UniformJpeg(90, 255, 255, 255), yellow = UniformJpeg(90, 255, 255, 0);
  for (int n = 0; n <= 16; ++n) {
    const std::string& tile = files["quiz" + std::to_string(n) + ".jpg"];
    EXPECT_EQ(tile, n == 0 ? yellow : white) << n;
    ExpectBaselineJfif(tile, 90, 90);
  }
  EXPECT_TRUE(form.Memo1.Lines.empty());
  EXPECT_EQ(form.CanvasWidth, 360);
  EXPECT_EQ(form.CanvasHeight, 360);
  // The grid lies over the canvas where it is shown, not in it: three rows
  // and three columns, 360 long.
  EXPECT_EQ(Canvas().UniformColor(), clWhite);
  std::vector<std::pair<TPoint, TPoint>> lines;
  for (const TImage::Line& line : form.Image1.Lines) lines.emplace_back(line.from, line.to);
  EXPECT_EQ(lines, (std::vector<std::pair<TPoint, TPoint>>{{{0, 90}, {360, 90}},
                                                           {{0, 180}, {360, 180}},
                                                           {{0, 270}, {360, 270}},
                                                           {{90, 0}, {90, 360}},
                                                           {{180, 0}, {180, 360}},
                                                           {{270, 0}, {270, 360}}}));
  ImageShown shown;
  ASSERT_TRUE(shown.Make(form.Image1, 360, 360));
  for (int i = 0; i < 360; ++i)
    for (int at : {90, 180, 270}) {
      EXPECT_EQ(shown.Pixels()[at * 360 + i], 0xFF000000u);
      EXPECT_EQ(shown.Pixels()[i * 360 + at], 0xFF000000u);
      // The row just under each horizontal line is black only where the three vertical lines cross
      // it. With `at` 90 that is row 91, black at 90, 180 and 270 and nowhere else, so neither
      // kind of line spreads into it.
      EXPECT_EQ(shown.Pixels()[(at + 1) * 360 + i] == 0xFF000000u, i == 90 || i == 180 || i == 270);
    }
  // The next change of the canvas takes the grid away.
  form.Edit1.SetTextByUser("A");
  EXPECT_TRUE(form.Image1.Lines.empty());
}

TEST_F(ExportTest, TilesCutFromAPaintedCanvasSitInTheirCells) {
  TCanvas& c = form.Image1.Canvas();
  for (int n = 1; n <= 16; ++n) {  // tile n gets grey level 15 * n, with a red corner
    int col = (n - 1) % 4, row = (n - 1) / 4;
    c.Brush.Color = RGBColor(15 * n, 15 * n, 15 * n);
    c.FillRect(Rect(90 * col, 90 * row, 90 * col + 90, 90 * row + 90));
    c.Brush.Color = RGBColor(255, 0, 0);
    // At 16 pixels a side the corner fills whole JPEG blocks, even with colour stored at half
    // resolution, so the sample at (4, 4) is not mixed with the grey around it.
    c.FillRect(Rect(90 * col, 90 * row, 90 * col + 16, 90 * row + 16));
  }
  Export(dir / "paint.htm");
  for (int n = 1; n <= 16; ++n) {
    ExpectBaselineJfif(ReadBytes(dir / ("paint/paint" + std::to_string(n) + ".jpg")), 90, 90);
    DecodedImage d = DecodeFile(dir / ("paint/paint" + std::to_string(n) + ".jpg"));
    // Tiles next to each other in number are 15 levels apart, so a tolerance of 4 allows for JPEG
    // loss and still catches a tile cut from the wrong cell. The point (60, 60) lies outside the
    // red corner.
    EXPECT_NEAR(d.Grey(60, 60), 15 * n, 4) << "tile " << n;
    EXPECT_GT(d.R(4, 4), 200) << "tile " << n;
    EXPECT_LT(d.G(4, 4), 60) << "tile " << n;
  }
}

TEST_F(ExportTest, SecondExportWritesTheSameTilesAsTheFirst) {
  form.Edit1.SetTextByUser(Ansi("春夏"));
  for (const std::string page : {"classic", "modern"}) {
    SCOPED_TRACE(page);
    if (page == "modern") form.Document.Options = {PageKind::kModern, 4, false};
    Export(dir / (page + "1.htm"));
    // The grid of the first export is still showing when this one runs. Had it been drawn into the
    // canvas, its black lines would be in the second set of tiles.
    Export(dir / (page + "2.htm"));
    ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
    auto one = FolderContents(dir / (page + "1")), two = FolderContents(dir / (page + "2"));
    // The classic export has 16 tiles, the blank tile 0 and the page; the modern one has no blank
    // tile. That is also why the loop below starts at 0 or at 1.
    ASSERT_EQ(one.size(), page == "classic" ? 18u : 17u);
    ASSERT_EQ(two.size(), one.size());
    for (int n = page == "classic" ? 0 : 1; n <= 16; ++n) {
      const std::string tile = std::to_string(n) + ".jpg";
      EXPECT_EQ(two[page + "2" + tile], one[page + "1" + tile]) << tile;
    }
  }
}

TEST_F(ExportTest, RefusalsWriteNothingAndKeepCanvasAndEarlierFiles) {
  Export(dir / "quiz.htm");
  auto before = FolderContents(dir / "quiz");
  auto canvas = CanvasBytes(form.Image1);
  // In turn: the taken name, the same name without its extension, an extension with no name, a
  // path that ends at its slash, and a name of 300 characters where common file systems stop at
  // 255.
  for (std::string answer : {dir / "quiz.htm", dir / "quiz", dir / ".htm", dir / "new/", dir / std::string(300, 'n')}) {
    ui.boxes.clear();
    Export(answer);
    ASSERT_EQ(ui.boxes.size(), 1u) << answer;
    EXPECT_FALSE(ui.boxes[0].error);
    EXPECT_EQ(ui.boxes[0].title, "tessarine");
    EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), "ファイル名を変更して保存してください");
  }
  // A folder that cannot be made for another reason than its name says so.
  ui.boxes.clear();
  // The parent folder does not exist, and the export does not make it. The message then gives the
  // folder and the reason, not the advice to change the name.
  Export(dir / "missing/quiz.htm");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_FALSE(ui.boxes[0].error);
  EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), "フォルダー " + dir / "missing/quiz" + " を作成できません (入れるフォルダーがありません)");
  EXPECT_EQ(FolderContents(dir / "quiz"), before);
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_FALSE(fs::exists(dir / "new"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ExportTest, CancelChangesNothing) {
  auto canvas = CanvasBytes(form.Image1);
  Export("");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

TEST_F(ExportTest, AFailedExportTakesBackWhatItMadeAndSaysWhichFileAndWhy) {
  // A blank canvas's tile, measured first.
  Export(dir / "measure.htm");
  // The sixteen white tiles have equal bytes, so this one size places the full disk at a chosen
  // file. Six tiles and 100 bytes run out inside tile 7. Seventeen tiles and 1000 bytes reach into
  // the page, provided the yellow tile is less than 1000 bytes larger than a white one.
  const size_t tile = ReadBytes(dir / "measure/measure1.jpg").size();
  struct Case {
    const char* what;
    PuzzleOptions puzzle;
    std::function<void(FaultInjectingFileSystem&)> fault;
    // The '@' becomes the chosen path without ".htm". That is the folder's path, and "@.htm" gives
    // the path of the single file that is written in the folder's place.
    std::string message;  // '@' for the export's folder
    // True where a file cannot be written, false where the name or the folder is refused. The name
    // refused at tile 9 is of the second kind, although it comes while the tiles are being made.
    bool error_box;
  } cases[] = {
      {"tile 5 cannot be created", {},
       [](FaultInjectingFileSystem& fs) { fs.DenyCreate([](const std::string& p) { return p.ends_with("/quiz5.jpg"); }); },
       "ファイル @/quiz5.jpg を作成できません (書き込む権限がありません)", true},
      {"the disk fills during tile 7", {}, [&](FaultInjectingFileSystem& fs) { fs.FillDiskAfter(6 * tile + 100); },
       "ファイル @/quiz7.jpg を書き込めません (ディスクの空き容量が足りません)", true},
      {"the disk fills during the page", {}, [&](FaultInjectingFileSystem& fs) { fs.FillDiskAfter(17 * tile + 1000); },
       "ファイル @/quiz.htm を書き込めません (ディスクの空き容量が足りません)", true},
      {"the modern page's tile 9 has a name too long", {PageKind::kModern, 3, false},
       [](FaultInjectingFileSystem& fs) {
         fs.DenyCreate([](const std::string& p) { return p.ends_with("/quiz9.jpg"); }, FileError::kBadName);
       },
       "ファイル名を変更して保存してください", false},
      {"the one file cannot be written", {PageKind::kModern, 4, false, true},
       [](FaultInjectingFileSystem& fs) { fs.FillDiskAfter(1000); },
       "ファイル @.htm を書き込めません (ディスクの空き容量が足りません)", true},
      {"a read-only place", {},
       [](FaultInjectingFileSystem& fs) { fs.DenyCreateDir([](const std::string&) { return true; }, FileError::kReadOnly); },
       "フォルダー @ を作成できません (読み取り専用の場所です)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir where;
    std::ofstream(where / "mine.txt") << "not the export's";
    form.Button2.Click();  // a fresh canvas, without an earlier export's grid
    form.Document.Options = c.puzzle;
    ui.boxes.clear();
    {
      FaultInjectingFileSystem faulty(TestEnv().Files());
      // Declared after `faulty` and so undone before it: the form's files are the system's again
      // by the time the failing file system is destroyed, and the retry below meets no fault.
      SwitchedFileSystem::ScopedSwitch use(files, faulty);
      c.fault(faulty);
      ui.save_answers.push_back(where / "quiz.htm");
      form.Button1.Click();
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].error, c.error_box);
    std::string message = c.message;
    if (auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, where / "quiz");
    EXPECT_EQ(AnsiToUtf8(ui.boxes[0].text), message);
    // Nothing of the export is left; what was there stays.
    EXPECT_EQ(FolderContents(where.path()), (std::map<std::string, std::string>{{"mine.txt", "not the export's"}}));
    EXPECT_TRUE(form.Image1.Lines.empty());
    EXPECT_TRUE(form.Memo1.Lines.empty());
    // The same name again, with room: the export is made.
    ui.boxes.clear();
    ui.save_answers.push_back(where / "quiz.htm");
    form.Button1.Click();
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
    EXPECT_TRUE(fs::exists(where / (c.puzzle.single_file ? "quiz.htm" : "quiz/quiz.htm")));
  }
}

TEST_F(ExportTest, FilesKeepTheRealNameWhileThePageEscapesIt) {
  Export(dir / "a#b.htm");
  ASSERT_TRUE(ui.boxes.empty());
  auto files = FolderContents(dir / "a#b");
  EXPECT_EQ(files.size(), 18u);
  EXPECT_TRUE(files.count("a#b16.jpg"));
  EXPECT_NE(files["a#b.htm"].find("<IMG SRC=\"a%23b16.jpg\""), std::string::npos);
}

TEST(Exporter, CommandLineWritesByteForByteWhatTheWindowWrites) {
  TempDir dir;
  {
    std::vector<std::uint8_t> samples;
    // Red follows the column and blue the row, both wrapping at 256, so column 300 has red 44. A
    // picture shifted or scaled differently on one of the two sides gives other tiles.
    for (int i = 0; i < 400 * 300; ++i) samples.insert(samples.end(), {std::uint8_t(i % 400), 60, std::uint8_t(i / 400)});
    std::ofstream(dir / "photo.jpg", std::ios::binary) << MakeJpeg(400, 300, 3, JCS_RGB, samples);
  }
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::function<void(TForm1&, RecordingInterface&)> in_the_window;
  } cases[] = {
      {"blank", {}, [](TForm1&, RecordingInterface&) {}},
      {"text", {"--text", "春夏秋冬"}, [](TForm1& f, RecordingInterface&) { f.Edit1.SetTextByUser(Ansi("春夏秋冬")); }},
      // What the field keeps of a pasted text: its first line, without
      // control characters.
      {"line-read-with-cr", {"--text", "春夏\r"}, [](TForm1& f, RecordingInterface&) { f.Edit1.SetTextByUser(Ansi("春夏")); }},
      {"two-lines", {"--text", "AB\nCD"}, [](TForm1& f, RecordingInterface&) { f.Edit1.SetTextByUser(Ansi("AB")); }},
      {"a-tab", {"--text", "A\tB\x7F"}, [](TForm1& f, RecordingInterface&) { f.Edit1.SetTextByUser(Ansi("AB")); }},
      {"picture", {"--picture", dir / "photo.jpg", "--text", "春"},
       [&](TForm1& f, RecordingInterface& ui) {
         ui.open_answers.push_back(dir / "photo.jpg");
         f.Button4.Click();
         f.Edit1.SetTextByUser(Ansi("春"));
       }},
      {"modern", {"--picture", dir / "photo.jpg", "--fit", "--page", "modern", "--grid", "5", "--numbers", "--message",
                  "また\nね", "--seed", "3"},
       [&](TForm1& f, RecordingInterface& ui) {
         ui.open_answers.push_back(dir / "photo.jpg");
         f.Button4.Click();
         f.MenuFit.Click();
         f.Document.Options = {PageKind::kModern, 5, true, false, "また\nね"};
         // The same seed as on the command line, so that both shuffle the board alike and the
         // pages can be compared whole.
         f.Document.ShuffleSeed = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = std::string(c.name);
    std::vector<std::string> args = c.options;
    args.push_back(dir / ("cli-" + base + ".htm"));
    std::string err;
    ASSERT_EQ(RunExporter(args, &err), 0) << err;
    EXPECT_EQ(err, "");

    RecordingInterface ui;
    TForm1 form{TestEnv()};
    form.DoShow();
    c.in_the_window(form, ui);
    ui.save_answers.push_back(dir / ("win-" + base + ".htm"));
    form.Button1.Click();
    ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
    auto cli = FolderContents(dir / ("cli-" + base)), window = FolderContents(dir / ("win-" + base));
    ASSERT_EQ(cli.size(), window.size());
    // Without a lower limit two empty folders would pass as equal. The classic cases give 18
    // files, the modern one 25 tiles and a page.
    ASSERT_GE(cli.size(), 18u);
    for (const auto& [name, bytes] : window) {
      if (name.ends_with(".htm")) continue;  // names the base: compared below
      // Both prefixes are four characters long: "win-text7.jpg" is looked up as "cli-text7.jpg".
      EXPECT_EQ(cli["cli-" + name.substr(4)], bytes) << name;
    }
    std::string page = window["win-" + base + ".htm"];
    for (size_t at; (at = page.find("win-")) != std::string::npos;) page.replace(at, 4, "cli-");
    EXPECT_EQ(cli["cli-" + base + ".htm"], page);
  }
  std::string err;
  EXPECT_EQ(RunExporter({dir / "cli-blank.htm"}, &err), 1);
  EXPECT_EQ(err, "ファイル名を変更して保存してください\n");
}

TEST(Exporter, SaysWhatOfTheTextIsNotStampedAsTypedAndRefusesTextThatIsNotUtf8) {
  TempDir dir;
  struct Case {
    std::string text;
    // Characters that are replaced or left out are reported, but the status stays 0. Where both
    // happen, those that become "?" come first and those past the limit follow on a line of their
    // own. Of "ABCDEFGHIJ" eight fit, so "IJ" is named.
    std::string said;
  } cases[] = {
      {"春夏秋冬", ""},
      {"😀春€", "「😀€」は使えない文字なので「?」になります\n"},
      {"ABCDEFGHIJ", "「IJ」は入りません（全角 4 文字・半角 8 文字まで）\n"},
      {"한AB春夏秋冬", "「한」は使えない文字なので「?」になります\n「冬」は入りません（全角 4 文字・半角 8 文字まで）\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string err;
    const std::string output = dir / ("t" + std::to_string(n++) + ".htm");
    EXPECT_EQ(RunExporter({"--text", c.text, output}, &err), 0) << c.text;  // made all the same
    EXPECT_EQ(err, c.said) << c.text;
  }
  std::string err;
  // The byte 0xFF cannot occur in UTF-8. Status 2 is for a command line that cannot be used,
  // against 1 for a refused name. Only the first line of what is said is fixed here.
  EXPECT_EQ(RunExporter({"--text", "bad\xFF", dir / "bad.htm"}, &err), 2);
  EXPECT_EQ(err.substr(0, err.find('\n')), "tessarine-export: --text is not UTF-8");
  EXPECT_FALSE(fs::exists(dir / "bad"));
}

// A puzzle does not depend on the monitor: at 120 dots per inch the canvas
// is shown 450 x 450, but its raster and its stamps are as designed, and the
// files are those of 96 dots per inch; the grid shows over the larger view.
TEST(Exporter, AtAnyScreenResolutionThePuzzleIsTheSame) {
  TempDir dir;
  auto export_at = [&](int dpi, const std::string& name, const PuzzleOptions& puzzle) {
    // Set before the form is built, and put back to 96 before returning, since the setting
    // outlives this call and later tests would otherwise run with it.
    SetScreenPixelsPerInch(dpi);
    RecordingInterface ui;
    TForm1 form(TestEnv(), 12 * dpi / 96);
    form.Document.Options = puzzle;
    form.DoShow();
    form.Edit1.SetTextByUser(Ansi("春夏秋冬"));
    ui.save_answers.push_back(dir / (name + ".htm"));
    form.Button1.Click();
    EXPECT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
    EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 360);
    if (dpi == 120) {
      EXPECT_EQ(form.Image1.Width, 450);
      ImageShown shown;
      EXPECT_TRUE(shown.Make(form.Image1, 450, 450));
      auto black = [&](int x, int y) { return shown.Pixels()[y * 450 + x] == 0xFF000000u; };
      // 90 * 450 / 360 is 112.5, shown at 113. The other coordinate, 440, lies past the last grid
      // line at 337.5, so each point tests one line and not a crossing.
      EXPECT_TRUE(black(440, 113) && black(113, 440));  // raster row and column 90, shown at 113
    }
    SetScreenPixelsPerInch(96);
    return FolderContents(dir / name);
  };
  for (const PuzzleOptions& puzzle : {PuzzleOptions{}, PuzzleOptions{PageKind::kModern, 4, false}}) {
    const std::string kind = puzzle.page == PageKind::kModern ? "modern" : "classic";
    auto designed = export_at(96, kind + "96", puzzle), larger = export_at(120, kind + "120", puzzle);
    ASSERT_EQ(designed.size(), larger.size());
    for (const auto& [name, bytes] : designed) {
      if (!name.ends_with(".jpg")) continue;
      // Takes off the kind and "96" and puts the kind and "120" in their place: "classic967.jpg"
      // is tile 7 and is compared with "classic1207.jpg".
      EXPECT_EQ(larger[kind + "120" + name.substr(kind.size() + 2)], bytes) << name;
    }
  }
}

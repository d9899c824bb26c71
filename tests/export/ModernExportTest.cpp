// The modern page's export: tiles cut from the canvas drawn again at the
// board's size for every grid, a fitted picture's own detail, the one file
// to send, the options remembered and chosen from the window and the
// command line, the classic page still the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "export/BoardShuffle.h"
#include "export/ModernPage.h"
#include "export/PageName.h"
#include "platform/sysutils/SettingsStore.h"
#include "tests/support/JpegDecode.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace fs = std::filesystem;

namespace {

// Counts subfolders too, and throws where the folder is missing, so a test that gets its count
// knows the folder was made.
int Files(const std::string& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

DecodedImage Decode(const std::string& jpeg) {
  DecodedImage d;
  EXPECT_TRUE(DecodeJpegForTest(jpeg, d));
  return d;
}

// The board the tiles of `folder/base` make, put together again.
DecodedImage Board(const std::string& prefix, int grid) {
  // The first tile sets the board's size, and the others are taken to be squares of the same size:
  // a grid of 3 with tiles of 480 gives 1440 x 1440.
  DecodedImage board;
  for (int n = 1; n <= grid * grid; ++n) {
    DecodedImage tile = Decode(ReadBytes(prefix + std::to_string(n) + ".jpg"));
    if (n == 1) {
      board.width = board.height = tile.width * grid;
      board.rgb.resize(static_cast<size_t>(board.width) * board.height * 3);
    }
    // Worked from left to right: tile 5 of a grid of 3 has n - 1 = 4, so column 1 and row 1, and
    // with tiles of 480 its corner goes to (480, 480).
    const int left = (n - 1) % grid * tile.width, top = (n - 1) / grid * tile.height;
    for (int y = 0; y < tile.height; ++y)
      std::copy_n(&tile.rgb[static_cast<size_t>(y) * tile.width * 3], tile.width * 3,
                  &board.rgb[(static_cast<size_t>(top + y) * board.width + left) * 3]);
  }
  return board;
}

double MeanDifference(const DecodedImage& a, const std::vector<double>& grey) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) sum += std::abs(a.Grey(x, y) - grey[static_cast<size_t>(y) * a.width + x]);
  return sum / (static_cast<double>(a.width) * a.height);
}

}  // namespace

TEST(ModernExport, EveryGridCutsItsTilesFromTheCanvasDrawnAgainAtTheBoardsSize) {
  for (int grid = 3; grid <= 6; ++grid) {
    SCOPED_TRACE(grid);
    RecordingInterface ui;
    TempDir dir;
    TForm1 form{TestEnv()};
    form.DoShow();
    form.Document.Options = {PageKind::kModern, grid, false};
    // 360 and 1440 divide evenly by each grid from 3 to 6, so no pixels are left over: the canvas
    // cells are 120, 90, 72 and 60 pixels and the tiles 480, 360, 288 and 240.
    const int size = 360 / grid, sharp = 1440 / grid;
    TCanvas& c = form.Image1.Canvas();
    for (int n = 1; n <= grid * grid; ++n) {  // tile n: grey level 100 + 4 * n, a black square 10 pixels in
      const int left = size * ((n - 1) % grid), top = size * ((n - 1) / grid);
      // The brightest tile, number 36 in the grid of 6, is at 244, still within a byte. Tiles next
      // to each other in number differ by 4 and the check of the middle allows 3, so a tile in the
      // wrong place fails.
      c.Brush.Color = RGBColor(100 + 4 * n, 100 + 4 * n, 100 + 4 * n);
      c.FillRect(Rect(left, top, left + size, top + size));
      // On a tile four times as large this square covers pixels 40 to 79. Row 60 runs through its
      // middle, so the four points checked below are the last grey, the first and the last black,
      // and the first grey again.
      c.Brush.Color = clBlack;
      c.FillRect(Rect(left + 10, top + 10, left + 20, top + 20));
    }
    const auto canvas = CanvasBytes(form.Image1);
    ui.save_answers.push_back(dir / "a#b.htm");
    form.Button1.Click();
    ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());

    EXPECT_EQ(Files(dir / "a#b"), grid * grid + 1);  // no blank tile
    EXPECT_FALSE(fs::exists(dir / "a#b/a#b0.jpg"));
    for (int n = 1; n <= grid * grid; ++n) {
      DecodedImage tile = Decode(ReadBytes(dir / ("a#b/a#b" + std::to_string(n) + ".jpg")));
      ASSERT_EQ(tile.width, sharp);
      ASSERT_EQ(tile.height, sharp);
      EXPECT_NEAR(tile.Grey(sharp / 2, sharp / 2), 100 + 4 * n, 3) << n;
      // The square's edges fall between pixels 39 and 40, as drawn at four
      // times the size, not smeared over the pixels around them.
      EXPECT_NEAR(tile.Grey(39, 60), 100 + 4 * n, 6) << n;
      EXPECT_LT(tile.Grey(40, 60), 8) << n;
      EXPECT_LT(tile.Grey(79, 60), 8) << n;
      EXPECT_NEAR(tile.Grey(80, 60), 100 + 4 * n, 6) << n;
    }
    // The canvas is as it was; the grid shows over it.
    EXPECT_EQ(CanvasBytes(form.Image1), canvas);
    EXPECT_EQ(form.Image1.Lines.size(), 2u * (grid - 1));
    const std::string page = ReadBytes(dir / "a#b/a#b.htm");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_NE(page.find("<div id=\"board\" data-grid=\"" + std::to_string(grid) + "\""), std::string::npos);
    EXPECT_NE(page.find("data-tile=\"" + std::to_string(grid * grid) + "\"><img src=\"a%23b" +
                        std::to_string(grid * grid) + ".jpg\""),
              std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);  // nothing to fetch from elsewhere
  }
}

TEST(ModernExport, AFittedPictureGivesTilesFromItsOwnDetailAndTextFromTheFontAtTheLargerSize) {
  // 3000 x 3000 of fine stripes and checks, finer than the 360 canvas holds.
  auto picture = std::make_unique<TBitmap>(3000, 3000);
  for (int y = 0; y < 3000; ++y) {
    std::uint8_t* row = picture->ScanLine(y);
    for (int x = 0; x < 3000; ++x) {
      // The value stays between 18 and 238, so nothing is clipped. The stripes repeat about every
      // 7.9 pixels across; a canvas pixel covers 8.3 of them and averages the stripes away, while
      // a board pixel covers 2.1 and keeps them.
      const double v = 128 + 60 * std::sin(x * 0.8) + 50 * std::sin(y * 0.55 + x * 0.1);
      row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = static_cast<std::uint8_t>(std::lround(v));
    }
  }
  // The picture averaged over the area of each of the board's 1440 x 1440
  // pixels, made here on its own.
  std::vector<double> expected(1440 * 1440);
  {
    // The average over an area splits into one along the rows and one down the columns. The first
    // pass leaves 3000 rows of 1440 values, and the second brings those down to 1440 rows.
    std::vector<double> columns(static_cast<size_t>(3000) * 1440);
    const double step = 3000.0 / 1440;
    // How much of source pixel `s` lies within output pixel `i`, from 0 to 1. Output pixel 1 spans
    // 2.083 to 4.167, so source pixels 2, 3 and 4 weigh 0.917, 1 and 0.167. These add up to the
    // step of 2.083 by which the sum is divided.
    auto weight = [&](int i, int s) { return std::max(0.0, std::min(i * step + step, s + 1.0) - std::max(i * step, double(s))); };
    for (int y = 0; y < 3000; ++y)
      for (int i = 0; i < 1440; ++i) {
        double sum = 0;
        // The range may run one pixel too far, where the weight is 0; the limit of 3000 keeps the
        // last output pixel inside the picture.
        for (int s = static_cast<int>(i * step); s < std::min(3000, static_cast<int>(i * step + step) + 1); ++s)
          sum += weight(i, s) * picture->ScanLine(y)[s * 3];
        columns[static_cast<size_t>(y) * 1440 + i] = sum / step;
      }
    for (int j = 0; j < 1440; ++j)
      for (int i = 0; i < 1440; ++i) {
        double sum = 0;
        for (int s = static_cast<int>(j * step); s < std::min(3000, static_cast<int>(j * step + step) + 1); ++s)
          sum += weight(j, s) * columns[static_cast<size_t>(s) * 1440 + i];
        expected[static_cast<size_t>(j) * 1440 + i] = sum / step;
      }
  }

  RecordingInterface ui;
  TempDir dir;
  TForm1 form{TestEnv()};
  form.DoShow();
  // The move leaves `picture` empty, so `expected` has to be finished before this. The document is
  // changed directly here, and PictureReplaced then lets the form know before the menu fits the
  // picture.
  form.Document.UsePicture(std::move(picture));
  form.PictureReplaced();
  form.MenuFit.Click();
  for (int grid : {3, 6}) {
    SCOPED_TRACE(grid);
    form.Document.Options = {PageKind::kModern, grid, false};
    const std::string name = "g" + std::to_string(grid);
    ui.save_answers.push_back(dir / (name + ".htm"));
    form.Button1.Click();
    ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
    const DecodedImage board = Board((dir / name) + "/" + name, grid);
    ASSERT_EQ(board.width, 1440);

    // The 360 canvas enlarged, as a page showing it would: the detail is gone.
    TBitmap canvas;
    canvas.Assign(*form.Image1.Picture().Bitmap());
    // Each canvas pixel becomes a block of 4 x 4. The picture is grey, so the order of the
    // channels in a scan line makes no difference.
    DecodedImage enlarged = board;
    for (int y = 0; y < 1440; ++y)
      for (int x = 0; x < 1440; ++x)
        for (int c = 0; c < 3; ++c)
          enlarged.rgb[(static_cast<size_t>(y) * 1440 + x) * 3 + c] = canvas.ScanLine(y / 4)[x / 4 * 3 + c];
    const double ours = MeanDifference(board, expected), theirs = MeanDifference(enlarged, expected);
    EXPECT_LT(ours, 4.0);
    // The limit above bounds the error itself. This one shows that the detail comes from the
    // picture, since tiles cut from an enlarged canvas would be about as far off as `theirs`.
    EXPECT_LT(ours * 5, theirs) << ours << " against " << theirs;
  }

  // Text stamped over the fitted picture comes from the font at 692 pixels:
  // its strokes have edges of a pixel or two, not the enlarged canvas's soft
  // edges of four or more.
  form.Document.Options = {PageKind::kModern, 3, false};
  form.Edit1.SetTextByUser(Ansi("春夏"));
  ui.save_answers.push_back(dir / "text.htm");
  form.Button1.Click();
  ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());
  const DecodedImage tile = Decode(ReadBytes(dir / "text/text1.jpg"));
  TBitmap canvas;
  canvas.Assign(*form.Image1.Picture().Bitmap());
  // Tile 1 is the board's top left corner, so tile pixel (x, y) matches canvas pixel (x / 4, y /
  // 4) with no offset. Below 64 counts as ink and 64 to 191 as edge. A canvas pixel is counted
  // once for each tile pixel it covers, 16 times, so the two sets of counts compare directly.
  int ink = 0, edge = 0, canvas_ink = 0, canvas_edge = 0;
  for (int y = 8; y < 480; ++y)
    for (int x = 8; x < 480; ++x) {
      const int grey = tile.Grey(x, y);
      ink += grey < 64, edge += grey >= 64 && grey < 192;
      const TColor c = canvas.Pixel(x / 4, y / 4);
      const int canvas_grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
      canvas_ink += canvas_grey < 64, canvas_edge += canvas_grey >= 64 && canvas_grey < 192;
    }
  EXPECT_NEAR(ink, canvas_ink, canvas_ink / 10);  // the same strokes
  EXPECT_LT(edge * 3, canvas_edge) << edge << " against " << canvas_edge;
}

TEST(ModernExport, TheBaseNameReachesThePageOnlyAsAnAddressSegment) {
  struct Case {
    std::string name;
    std::string in_url;
  } posix[] = {
      {"quiz", "quiz"},
      {"my quiz", "my%20quiz"},
      {"it's", "it%27s"},
      {"a#b", "a%23b"},
      {"a:b", "a%3Ab"},
      {"</script>", "%3C%2Fscript%3E"},
      {"50%", "50%25"},
      {"表", "%E8%A1%A8"},
      {"bad\xFF", "bad%FF"},
      {"a-b_c.d~e", "a-b_c.d~e"},
  };
  // The percent sign is escaped like the rest, so the browser decodes the address back to the
  // name's own bytes. A slash is escaped as well and cannot split the address into folders, and a
  // byte that is not UTF-8 still gets through as %FF.
  for (const Case& c : posix) EXPECT_EQ(BaseNameForUrl(c.name, PathStyle::Posix), c.in_url) << c.name;
  // The second byte, 0x5C, is also the code of the backslash. The name has to be read as code page
  // 932 and turned into UTF-8 before it is escaped; taken byte by byte it would give %95%5C.
  EXPECT_EQ(BaseNameForUrl("\x95\x5C", PathStyle::Windows), "%E8%A1%A8");  // 表 in code page 932
  const std::vector<int> looks = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::string page =
      ModernPage(TileAddresses("x", 9), {PageKind::kModern, 3, true}, {ShuffledBoard(3, 1, looks), looks, "k"});
  EXPECT_NE(page.find("<img src=\"x9.jpg\" alt=\"\" draggable=\"false\"><span class=\"number\" aria-hidden=\"true\">9</span>"),
            std::string::npos);
  for (const char* field : {"@GRID@", "@STYLE@", "@TILES@", "@SCRIPT@"}) EXPECT_EQ(page.find(field), std::string::npos);
  // The style and the script are the same for every puzzle, inside their
  // elements byte for byte, for pages that allow them by their hashes.
  EXPECT_NE(page.find("<style>" + std::string(ModernPageStyle()) + "</style>"), std::string::npos);
  EXPECT_NE(page.find("<script>" + std::string(ModernPageScript()) + "</script>"), std::string::npos);
  // The length is given because the last byte is zero, where a plain literal would end. Five bytes
  // leave two over after a group of three and so need one "=" of padding; "abc" needs none.
  EXPECT_EQ(JpegDataAddress(std::string("\xFF\xD8\xFF\xE0\x00", 5)), "data:image/jpeg;base64,/9j/4AA=");
  EXPECT_EQ(JpegDataAddress("ab"), "data:image/jpeg;base64,YWI=");
  EXPECT_EQ(JpegDataAddress("abc"), "data:image/jpeg;base64,YWJj");
}

TEST(ModernExport, OneFileToSendHoldsTheTilesTheFolderWouldAndIsWrittenOnlyNew) {
  TempDir dir;
  // With the seed fixed both runs shuffle the board alike, so the one file can be compared with
  // the folder's page.
  const std::vector<std::string> puzzle = {"--text", "春夏", "--page", "modern", "--grid", "3", "--seed", "5"};
  auto with = [&](std::vector<std::string> extra, const std::string& output) {
    std::vector<std::string> args = puzzle;
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(output);
    return args;
  };
  ASSERT_EQ(RunExporter(with({}, dir / "folder.htm")), 0);
  std::string err;
  ASSERT_EQ(RunExporter(with({"--single-file"}, dir / "one.html"), &err), 0) << err;
  // Exactly one file, named as the folder would have been, with ".htm".
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  const std::string page = ReadBytes(dir / "one.htm");
  const std::string folder_page = ReadBytes(dir / "folder/folder.htm");
  // The folder's page becomes the expected one by putting each tile's own bytes where its address
  // stood. The search includes the quotes and replaces one place for each tile; a second use of an
  // address would show as a difference.
  std::string expected = folder_page;
  for (int n = 1; n <= 9; ++n) {
    const std::string address = "folder" + std::to_string(n) + ".jpg";
    expected.replace(expected.find("\"" + address + "\""), address.size() + 2,
                     "\"" + JpegDataAddress(ReadBytes(dir / ("folder/" + address))) + "\"");
  }
  EXPECT_EQ(page, expected);

  // A name taken, by a file or a folder, is refused as the folder's is.
  fs::create_directory(dir / "dir.htm");
  for (const char* taken : {"one.htm", "dir.htm"}) {
    ASSERT_EQ(RunExporter(with({"--single-file"}, dir / taken), &err), 1) << taken;
    EXPECT_EQ(err, "ファイル名を変更して保存してください\n");
  }
  EXPECT_EQ(ReadBytes(dir / "one.htm"), page);
  EXPECT_EQ(RunExporter({"--single-file", "--text", "A", dir / "classic.htm"}), 2);  // the modern page only
  EXPECT_FALSE(fs::exists(dir / "classic.htm"));
}

TEST(ModernExport, OptionsAreRememberedAndWhatIsDamagedFallsBackToTheClassicPuzzle) {
  MemorySettings store;
  EXPECT_EQ(LoadPuzzleOptions(store), PuzzleOptions{});
  SavePuzzleOptions(store, {PageKind::kModern, 6, true, true});
  EXPECT_EQ(LoadPuzzleOptions(store), (PuzzleOptions{PageKind::kModern, 6, true, true}));
  EXPECT_EQ(store.values["puzzle/page"], "modern");
  // Too small, too large, no number, a number that begins with a valid digit, and nothing: each
  // falls back to 4, not to the nearest grid allowed, which for 7 would be 6.
  for (const char* grid : {"2", "7", "x", "44", ""}) {
    store.values["puzzle/grid"] = grid;
    EXPECT_EQ(LoadPuzzleOptions(store).grid, 4) << grid;
  }
  store.values["puzzle/page"] = "fancy";
  EXPECT_EQ(LoadPuzzleOptions(store).page, PageKind::kClassic);
  // The classic page keeps the modern page's grid and numbers for later.
  SavePuzzleOptions(store, {PageKind::kClassic, 5, true});
  EXPECT_EQ(LoadPuzzleOptions(store), (PuzzleOptions{PageKind::kClassic, 5, true}));
}

TEST(ModernExport, CommandLineChoosesThePageAndTheDefaultStaysClassic) {
  TempDir dir;
  ASSERT_EQ(RunExporter({"--text", "春夏", dir / "default.htm"}), 0);
  // The classic page accepts a grid of 4, the one it has, and gives the same tiles as a run
  // without these options. A grid of 3 with it is among the wrong command lines below.
  ASSERT_EQ(RunExporter({"--page", "classic", "--grid", "4", "--text", "春夏", dir / "classic.htm"}), 0);
  ASSERT_EQ(RunExporter({"--page", "modern", "--grid", "5", "--numbers", "--text", "春夏", dir / "modern.htm"}), 0);
  ASSERT_EQ(RunExporter({"--page", "modern", "--grid", "6", "--text", "春夏", dir / "six.htm"}), 0);
  for (int n = 0; n <= 16; ++n)
    EXPECT_EQ(ReadBytes(dir / ("classic/classic" + std::to_string(n) + ".jpg")),
              ReadBytes(dir / ("default/default" + std::to_string(n) + ".jpg")))
        << n;
  std::string classic_page = ReadBytes(dir / "classic/classic.htm"), expected = Fixture("page-quiz.htm");
  for (size_t at; (at = expected.find("quiz")) != std::string::npos;) expected.replace(at, 4, "classic");
  EXPECT_EQ(classic_page, expected);
  EXPECT_EQ(Files(dir / "modern"), 26);
  EXPECT_NE(ReadBytes(dir / "modern/modern.htm").find("<span class=\"number\""), std::string::npos);
  EXPECT_EQ(Files(dir / "six"), 37);
  EXPECT_TRUE(fs::exists(dir / "six/six35.jpg"));
  EXPECT_NE(ReadBytes(dir / "six/six.htm").find("data-grid=\"6\""), std::string::npos);

  for (std::vector<std::string> wrong : std::vector<std::vector<std::string>>{
           {"--grid", "5"}, {"--grid", "3"}, {"--page", "classic", "--grid", "3"}, {"--page", "modern", "--grid", "7"}, {"--page", "modern", "--grid", "2"},
           {"--page", "fancy"}, {"--numbers"}, {"--page"}}) {
    wrong.push_back(dir / "wrong.htm");
    EXPECT_EQ(RunExporter(wrong), 2) << testing::PrintToString(wrong);
  }
  EXPECT_FALSE(fs::exists(dir / "wrong"));
}

TEST(ModernExport, TheSettingsWindowChoosesThePuzzleAndRemembersIt) {
  RecordingInterface ui;
  MemorySettings store;
  TempDir dir;
  {
    TForm1 form{TestEnv().WithSettings(store)};
    form.DoShow();
    EXPECT_EQ(AnsiToUtf8(form.MenuSettings.Caption), "パズルの設定(&S)…");
    // Both start with values the window must not give, so the checks after the click fail if the
    // window never opened.
    PuzzleOptions shown{PageKind::kModern, 0, true};
    bool grid_enabled = true;
    // The callback runs while the window is open. It returns without pressing a button, which
    // counts as cancel, so nothing reaches the store.
    ui.on_modal = [&](TForm& window) {  // looks, then cancels with the close box
      auto& settings = dynamic_cast<TForm2&>(window);
      shown = settings.Options();
      grid_enabled = settings.ComboGrid.Enabled && settings.MemoMessage.Enabled;
    };
    form.MenuSettings.Click();
    EXPECT_EQ(shown, PuzzleOptions{});
    EXPECT_FALSE(grid_enabled);  // the grid and the message belong to the modern page
    EXPECT_TRUE(store.values.empty());

    ui.on_modal = [&](TForm& window) {
      auto& settings = dynamic_cast<TForm2&>(window);
      settings.RadioModern.SetCheckedByUser();
      EXPECT_TRUE(settings.ComboGrid.Enabled);
      EXPECT_FALSE(settings.RadioClassic.Checked());
      // The list starts at 3 x 3, so the index is the grid less 3.
      settings.ComboGrid.SetItemIndexByUser(2);  // 5 x 5
      settings.CheckNumbers.SetCheckedByUser(true);
      EXPECT_TRUE(settings.CheckSingleFile.Enabled);
      settings.CheckSingleFile.SetCheckedByUser(true);
      // The message field keeps what its rule keeps, as it is typed.
      EXPECT_TRUE(settings.MemoMessage.Enabled);
      settings.MemoMessage.SetTextByUser("また\r\nね\x01" + std::string(300, '!'));
      // The line end becomes a single "\n" and the control character goes. Characters are counted,
      // not bytes: また, the line end and ね make 4, and 196 exclamation marks fill the limit of 200.
      EXPECT_EQ(settings.MemoMessage.Text(), "また\nね" + std::string(196, '!'));
      settings.MemoMessage.SetTextByUser("また\nね");
      settings.ButtonOK.Click();
    };
    form.MenuSettings.Click();
    EXPECT_EQ(form.Document.Options, (PuzzleOptions{PageKind::kModern, 5, true, true, "また\nね"}));
    for (const auto& [key, value] : store.values) EXPECT_EQ(value.find("また"), std::string::npos) << key;  // not kept
    ui.save_answers.push_back(dir / "five.htm");
    form.Button1.Click();
    EXPECT_TRUE(fs::is_regular_file(dir / "five.htm"));  // one file, no folder
    EXPECT_FALSE(fs::exists(dir / "five"));

    ui.on_modal = [&](TForm& window) {  // changes, then cancels
      auto& settings = dynamic_cast<TForm2&>(window);
      settings.RadioClassic.SetCheckedByUser();
      settings.ButtonCancel.Click();
    };
    form.MenuSettings.Click();
    EXPECT_EQ(form.Document.Options, (PuzzleOptions{PageKind::kModern, 5, true, true, "また\nね"}));

    ui.on_modal = [&](TForm& window) {  // the classic page: the grid and numbers stay for later
      auto& settings = dynamic_cast<TForm2&>(window);
      settings.RadioClassic.SetCheckedByUser();
      EXPECT_FALSE(settings.ComboGrid.Enabled);
      EXPECT_FALSE(settings.CheckSingleFile.Enabled);
      settings.ButtonOK.Click();
    };
    form.MenuSettings.Click();
    // What the classic page does not use is kept as it was, the choice of a single file included,
    // and the export below still writes a folder of 18 files.
    EXPECT_EQ(form.Document.Options, (PuzzleOptions{PageKind::kClassic, 5, true, true, "また\nね"}));
    ui.save_answers.push_back(dir / "classic.htm");
    form.Button1.Click();
    EXPECT_EQ(Files(dir / "classic"), 18);
    ui.on_modal = [&](TForm& window) { shown = dynamic_cast<TForm2&>(window).Options(); };
    form.MenuSettings.Click();
    EXPECT_EQ(shown, (PuzzleOptions{PageKind::kClassic, 5, true, true, "また\nね"}));
  }
  // The expected value leaves the message at its default, so a message read back from the store
  // would fail the check.
  TForm1 next_run(TestEnv().WithSettings(store));  // the choice is remembered, the message is not
  EXPECT_EQ(next_run.Document.Options, (PuzzleOptions{PageKind::kClassic, 5, true, true}));
  EXPECT_TRUE(ui.boxes.empty());
}

/*
 * Follows the puzzle options, which are page kind, grid and numbers, from each place they can be
 * set to the files they produce. They reach an export from the form's Puzzle field, the settings
 * window, the settings store or the exporter's arguments. The grid decides the tile size, the
 * number of tiles and the lines drawn on the canvas. The classic page keeps its 4 x 4 puzzle, even
 * while another grid is remembered beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "export/ModernPage.h"
#include "export/PageName.h"
#include "platform/sysutils/SettingsStore.h"
#include "tests/JpegDecode.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace fs = std::filesystem;

namespace {

// Counts the direct entries of the folder. A missing folder makes the iterator throw, which fails
// the test.
int Files(const std::string& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(ModernExport, EveryGridCutsItsTilesDrawsItsGridAndWritesTheModernPage) {
  for (int grid = 3; grid <= 6; ++grid) {
    SCOPED_TRACE(grid);
    RecordingInterface ui;
    TempDir dir;
    TForm1 form;
    form.DoShow();
    form.Puzzle = {PageKind::kModern, grid, false};
    // Grids 3 to 6 all divide 360 without remainder, giving tiles of 120, 90, 72 and 60 pixels.
    const int size = 360 / grid;
    TCanvas& c = form.Image1.Canvas();
    for (int n = 1; n <= grid * grid; ++n) {  // tile n gets grey level 7 * n
      // With a grid of 5, tile 7 has column 1 and row 1, so it starts at (72, 72) with grey 49.
      // The highest level is 7 * 36 = 252, still within a byte.
      const int column = (n - 1) % grid, row = (n - 1) / grid;
      c.Brush.Color = RGBColor(7 * n, 7 * n, 7 * n);
      c.FillRect(Rect(size * column, size * row, size * column + size, size * row + size));
    }
    ui.save_answers.push_back(dir / "a#b.htm");
    form.Button1.Click();
    ASSERT_TRUE(ui.boxes.empty()) << testing::PrintToString(ui.Shown());

    EXPECT_EQ(Files(dir / "a#b"), grid * grid + 1);  // no blank tile
    EXPECT_FALSE(fs::exists(dir / "a#b/a#b0.jpg"));
    for (int n = 1; n <= grid * grid; ++n) {
      DecodedImage tile;
      ASSERT_TRUE(DecodeJpegForTest(ReadBytes(dir / ("a#b/a#b" + std::to_string(n) + ".jpg")), tile)) << n;
      EXPECT_EQ(tile.width, size);
      EXPECT_EQ(tile.height, size);
      EXPECT_NEAR(tile.Grey(size / 2, size / 2), 7 * n, 3) << n;
    }
    // The grid follows the chosen one.
    const TBitmap& canvas = *form.Image1.Picture.Bitmap();
    for (int k = 1; k < grid; ++k) {
      EXPECT_EQ(canvas.Pixel(size / 2, k * size), clBlack) << k;
      EXPECT_EQ(canvas.Pixel(k * size, size / 2), clBlack) << k;
      // The pixel under a line belongs to a tile of grey 7 * n, which is not pure black, so this
      // proves the line one pixel thick.
      EXPECT_NE(canvas.Pixel(size / 2, k * size + 1), clBlack) << k;
    }
    const std::string page = ReadBytes(dir / "a#b/a#b.htm");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_NE(page.find("const N = " + std::to_string(grid) + ", LAST = N * N, SOURCE = \"a%23b\", NUMBERS = false;"),
              std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);  // nothing to fetch from elsewhere
  }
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
  // Escaping goes byte by byte: 表 has three bytes in UTF-8 and yields three escapes, and a byte
  // that is not valid UTF-8 keeps its own value as %FF.
  for (const Case& c : posix) EXPECT_EQ(BaseNameForUrl(c.name, PathStyle::Posix), c.in_url) << c.name;
  // Under the Windows style the name is converted to UTF-8 before escaping, so both styles give
  // the same address for the same character.
  EXPECT_EQ(BaseNameForUrl("\x95\x5C", PathStyle::Windows), "%E8%A1%A8");  // 表 in code page 932
  const std::string page = ModernPage("x", {PageKind::kModern, 3, true});
  EXPECT_NE(page.find("NUMBERS = true;"), std::string::npos);
  // None of the template's fields may be left unfilled.
  for (const char* field : {"@GRID@", "@SOURCE@", "@NUMBERS@"}) EXPECT_EQ(page.find(field), std::string::npos);
}

TEST(ModernExport, OptionsAreRememberedAndWhatIsDamagedFallsBackToTheClassicPuzzle) {
  MemorySettings store;
  EXPECT_EQ(LoadPuzzleOptions(store), PuzzleOptions{});
  SavePuzzleOptions(store, {PageKind::kModern, 6, true});
  EXPECT_EQ(LoadPuzzleOptions(store), (PuzzleOptions{PageKind::kModern, 6, true}));
  EXPECT_EQ(store.values["puzzle/page"], "modern");
  // Numbers outside 3 to 6, text that is no number and an empty value all fall back to a grid of
  // 4.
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
  ASSERT_EQ(RunExporter({"--page", "classic", "--grid", "4", "--text", "春夏", dir / "classic.htm"}), 0);
  ASSERT_EQ(RunExporter({"--page", "modern", "--grid", "5", "--numbers", "--text", "春夏", dir / "modern.htm"}), 0);
  ASSERT_EQ(RunExporter({"--page", "modern", "--grid", "6", "--text", "春夏", dir / "six.htm"}), 0);
  // Starts at 0 because the classic page has a blank tile as well.
  for (int n = 0; n <= 16; ++n)
    EXPECT_EQ(ReadBytes(dir / ("classic/classic" + std::to_string(n) + ".jpg")),
              ReadBytes(dir / ("default/default" + std::to_string(n) + ".jpg")))
        << n;
  std::string classic_page = ReadBytes(dir / "classic/classic.htm"), expected = Fixture("page-quiz.htm");
  // The fixture was made for the base name quiz, so each occurrence is renamed. The loop ends
  // because the replacement does not contain the text searched for.
  for (size_t at; (at = expected.find("quiz")) != std::string::npos;) expected.replace(at, 4, "classic");
  EXPECT_EQ(classic_page, expected);
  // Twenty-five tiles and the page; the modern page has no blank tile. A grid of 6 gives 36 + 1 =
  // 37 in the same way.
  EXPECT_EQ(Files(dir / "modern"), 26);
  EXPECT_NE(ReadBytes(dir / "modern/modern.htm").find("NUMBERS = true;"), std::string::npos);
  EXPECT_EQ(Files(dir / "six"), 37);
  EXPECT_TRUE(fs::exists(dir / "six/six35.jpg"));
  EXPECT_NE(ReadBytes(dir / "six/six.htm").find("const N = 6, LAST"), std::string::npos);

  // Refused are a grid other than 4 without the modern page, a modern grid outside 3 to 6, an
  // unknown page, and numbers without the modern page. After the last --page, the appended path
  // stands where the option's value belongs. Each gives exit status 2 and creates no folder.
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
  Application().SetSettings(&store);
  TempDir dir;
  {
    TForm1 form;
    form.DoShow();
    EXPECT_EQ(AnsiToUtf8(form.MenuSettings.Caption), "パズルの設定…");
    // Both variables start with values the window should not show, so the checks after the click
    // also prove that the callback ran.
    PuzzleOptions shown{PageKind::kModern, 0, true};
    bool grid_enabled = true;
    // The callback acts as the user while the window is open. Returning without pressing a button
    // counts as cancelling, so nothing is stored.
    ui.on_modal = [&](TForm& window) {  // looks, then cancels with the close box
      auto& settings = dynamic_cast<TForm2&>(window);
      shown = settings.Options();
      grid_enabled = settings.ComboGrid.Enabled;
    };
    form.MenuSettings.Click();
    EXPECT_EQ(shown, PuzzleOptions{});
    EXPECT_FALSE(grid_enabled);  // the grid belongs to the modern page
    EXPECT_TRUE(store.values.empty());

    ui.on_modal = [&](TForm& window) {
      auto& settings = dynamic_cast<TForm2&>(window);
      settings.RadioModern.SetCheckedByUser();
      EXPECT_TRUE(settings.ComboGrid.Enabled);
      EXPECT_FALSE(settings.RadioClassic.Checked());
      settings.ComboGrid.SetItemIndexByUser(2);  // 5 x 5
      settings.CheckNumbers.SetCheckedByUser(true);
      settings.ButtonOK.Click();
    };
    form.MenuSettings.Click();
    EXPECT_EQ(form.Puzzle, (PuzzleOptions{PageKind::kModern, 5, true}));
    ui.save_answers.push_back(dir / "five.htm");
    form.Button1.Click();
    EXPECT_EQ(Files(dir / "five"), 26);

    ui.on_modal = [&](TForm& window) {  // changes, then cancels
      auto& settings = dynamic_cast<TForm2&>(window);
      settings.RadioClassic.SetCheckedByUser();
      settings.ButtonCancel.Click();
    };
    form.MenuSettings.Click();
    // The form takes over the window's options only after OK, so the switch to the classic page is
    // dropped.
    EXPECT_EQ(form.Puzzle, (PuzzleOptions{PageKind::kModern, 5, true}));

    ui.on_modal = [&](TForm& window) {  // the classic page: the grid and numbers stay for later
      auto& settings = dynamic_cast<TForm2&>(window);
      settings.RadioClassic.SetCheckedByUser();
      EXPECT_FALSE(settings.ComboGrid.Enabled);
      settings.ButtonOK.Click();
    };
    form.MenuSettings.Click();
    EXPECT_EQ(form.Puzzle, (PuzzleOptions{PageKind::kClassic, 5, true}));
    ui.save_answers.push_back(dir / "classic.htm");
    form.Button1.Click();
    // The remembered grid of 5 has no effect here: sixteen tiles, the blank one and the page.
    EXPECT_EQ(Files(dir / "classic"), 18);
    ui.on_modal = [&](TForm& window) { shown = dynamic_cast<TForm2&>(window).Options(); };
    form.MenuSettings.Click();
    EXPECT_EQ(shown, (PuzzleOptions{PageKind::kClassic, 5, true}));
  }
  // The first form is already destroyed and this one is never shown, so its options can come only
  // from the store, read during construction.
  TForm1 next_run;  // the choice is remembered
  EXPECT_EQ(next_run.Puzzle, (PuzzleOptions{PageKind::kClassic, 5, true}));
  EXPECT_TRUE(ui.boxes.empty());
  // The store is local to this test, so the application must not keep its address afterwards.
  Application().SetSettings(nullptr);
}

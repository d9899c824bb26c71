// The stamp: what the text field holds drawn on the canvas, two lines of
// eight bytes in the stamp's font, erased without a remnant, its drawing
// kept short, and each tile showing its own part.
#include <gtest/gtest.h>
#include "tests/support/JpegDecode.h"

#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

namespace {

bool Inside(int x, int y, const std::vector<TRect>& boxes) {
  for (const TRect& r : boxes)
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  return false;
}

// Counts dark pixels inside `box`; fails for any non-white pixel outside `boxes`.
class CanvasProbe {
 public:
  explicit CanvasProbe(const TBitmap& b) : b_(b) {}
  void ExpectInkOnlyIn(const std::vector<TRect>& boxes) const {
    int stray = 0;
    for (int y = 0; y < b_.Height(); ++y)
      for (int x = 0; x < b_.Width(); ++x)
        if (b_.Pixel(x, y) != clWhite && !Inside(x, y, boxes)) ++stray;
    EXPECT_EQ(stray, 0);
  }
  int Dark(const TRect& box) const {
    int n = 0;
    for (int y = std::max(box.Top, 0); y < std::min(box.Bottom, b_.Height()); ++y)
      for (int x = std::max(box.Left, 0); x < std::min(box.Right, b_.Width()); ++x)
        if (GetRValue(b_.Pixel(x, y)) < 128) ++n;
    return n;
  }

 private:
  const TBitmap& b_;
};

class StampTest : public ::testing::Test {
 protected:
  StampTest() {
    form.DoShow();
    auto handler = form.Edit1.OnChange;
    form.Edit1.OnChange = [this, handler] {
      ++changes;
      handler();
    };
  }
  void Type(const std::string& utf8) { form.Edit1.SetTextByUser(Ansi(utf8)); }
  const TBitmap& Canvas() { return *form.Image1.Picture().Bitmap(); }
  CanvasProbe Probe() { return CanvasProbe(Canvas()); }

  RecordingInterface ui;
  TForm1 form{TestEnv()};
  int changes = 0;
};

// 173-pixel cells; a full-width character is 173 pixels wide, a half-width one 87.
const TRect kLine1Full = Rect(1, 1, 347, 174), kLine2Full = Rect(1, 162, 347, 335);

}  // namespace

TEST_F(StampTest, FourFullWidthCharactersMakeTwoLinesOfTwo) {
  Type("春夏秋冬");
  CanvasProbe p = Probe();
  p.ExpectInkOnlyIn({kLine1Full, kLine2Full});
  // Each character leaves plenty of ink in its own 173-pixel square.
  EXPECT_GT(p.Dark(Rect(1, 1, 174, 162)), 2000);      // 春
  EXPECT_GT(p.Dark(Rect(174, 1, 347, 162)), 2000);    // 夏
  EXPECT_GT(p.Dark(Rect(1, 174, 174, 335)), 2000);    // 秋
  EXPECT_GT(p.Dark(Rect(174, 174, 347, 335)), 2000);  // 冬
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StampTest, TheFirstLineStandsAtOneOneAndTheSecondExactly161RowsBelow) {
  // Where IPAGothic puts the ink of a stamp at (1, 1), measured once.
  Type("春夏");
  EXPECT_EQ(InkBox(Canvas()), Rect(8, 8, 337, 168));
  const std::vector<std::uint8_t> alone = CanvasBytes(form.Image1);
  Type("ABCD");
  EXPECT_EQ(InkBox(Canvas()), Rect(4, 20, 341, 148));

  form.Button2.Click();
  Type("　　春夏");  // line 1: two full-width spaces; line 2: 春夏
  const std::vector<std::uint8_t> below = CanvasBytes(form.Image1);
  const size_t row = 360 * 3, shift = 161 * row;
  EXPECT_TRUE(std::all_of(below.begin(), below.begin() + shift, [](std::uint8_t v) { return v == 255; }));
  EXPECT_TRUE(std::equal(below.begin() + shift, below.end(), alone.begin()));
}

TEST_F(StampTest, CutsCountBytesAndIgnoreTheNinthOn) {
  // On a wide picture the ninth byte would show, beyond the eighth.
  auto wide = std::make_unique<TBitmap>(1000, 400, clWhite);
  form.Image1.Picture().SetBitmap(std::move(wide));
  Type("ABCDEFGH");
  std::vector<std::uint8_t> eight = CanvasBytes(form.Image1);
  Probe().ExpectInkOnlyIn({Rect(1, 1, 349, 174), Rect(1, 162, 349, 335)});
  EXPECT_GT(Probe().Dark(Rect(262, 1, 349, 162)), 300);    // D
  EXPECT_GT(Probe().Dark(Rect(262, 174, 349, 335)), 300);  // H
  Type("ABCDEFGHIJ");
  EXPECT_EQ(CanvasBytes(form.Image1), eight);
}

TEST_F(StampTest, ACharacterCutInTwoDrawsItsHalvesWithoutShiftingAnything) {
  Type("A春夏");  // line 1: A, 春, the lead byte of 夏; line 2: its trail byte 0xC4 (ﾄ)
  CanvasProbe p = Probe();
  p.ExpectInkOnlyIn({Rect(1, 1, 360, 174), Rect(1, 162, 88, 335)});
  EXPECT_GT(p.Dark(Rect(1, 1, 88, 162)), 300);     // A
  EXPECT_GT(p.Dark(Rect(88, 1, 261, 162)), 2000);  // 春 right after it
  EXPECT_GT(p.Dark(Rect(1, 174, 88, 335)), 300);   // ﾄ
}

TEST_F(StampTest, DeletingLeavesNoRemnant) {
  Type("春夏秋冬");
  Type("春夏秋");
  Type("春");
  CanvasProbe p = Probe();
  p.ExpectInkOnlyIn({Rect(1, 1, 174, 174)});
  EXPECT_GT(p.Dark(Rect(1, 1, 174, 162)), 2000);
  Type("");
  Probe().ExpectInkOnlyIn({});
}

// Hours of typing: what the canvas remembers for the sharp tiles stays as
// short as what shows, whatever was typed and deleted before.
TEST_F(StampTest, TypingForHoursKeepsTheDrawingShort) {
  const char* edits[] = {"春", "春夏", "春夏秋", "春夏秋冬", "春夏秋", "AB", "ABCDEFGH", "ｱ", "", "夏A"};
  for (int i = 0; i < 660; ++i) Type(edits[i % 10]);
  // What shows: at most eight cells and the fills that cleared them.
  EXPECT_LE(form.Image1.Picture().Bitmap()->Canvas().Log.Size(), 20u);
  EXPECT_FALSE(form.Image1.Picture().Bitmap()->Canvas().Log.Spoiled());
}

TEST_F(StampTest, FirstEraseUsesTheDefaultFontsSmallBoxesThenTheStampFontsWideOnes) {
  form.Image1.Picture().Bitmap()->SetSize(360, 360, clBlack);
  EXPECT_EQ(form.Image1.Canvas().Font.Size, 9);
  Type("A");
  EXPECT_EQ(form.Image1.Canvas().Font.Size, 130);
  EXPECT_EQ(AnsiToUtf8(form.Image1.Canvas().Font.Name), "ＭＳ ゴシック");
  EXPECT_EQ(Canvas().Pixel(100, 5), clBlack);    // beyond the 48-pixel default box and the A box
  EXPECT_EQ(Canvas().Pixel(100, 165), clBlack);
  EXPECT_EQ(Canvas().Pixel(2, 2), clWhite);      // inside the A box
  Type("");
  EXPECT_EQ(Canvas().Pixel(100, 5), clWhite);    // the wide boxes wipe the width of the canvas
  EXPECT_EQ(Canvas().Pixel(359, 334), clWhite);
  EXPECT_EQ(Canvas().Pixel(359, 335), clBlack);  // and end at 162 + 173
  EXPECT_EQ(Canvas().Pixel(0, 100), clBlack);
}

TEST_F(StampTest, ClearEmptiesCanvasAndFieldWithOneChangeEvent) {
  Type("春夏");
  changes = 0;
  ui.save_answers.push_back("");
  form.Button2.Click();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form.Edit1.Text(), "");
  Probe().ExpectInkOnlyIn({});
  form.Button2.Click();  // with an empty field
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form.Image1.Canvas().Font.Size, 9);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StampTest, ClearRemovesTheGridAndAnyPicture) {
  TempDir dir;
  ui.save_answers.push_back(dir / "quiz.htm");
  form.Button1.Click();
  ASSERT_FALSE(form.Image1.Lines.empty());
  form.Button2.Click();
  EXPECT_TRUE(form.Image1.Lines.empty());
  Probe().ExpectInkOnlyIn({});
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StampTest, EachTileShowsItsOwnPartOfTheStamp) {
  TempDir dir;
  Type("春夏秋冬");
  std::vector<std::uint8_t> canvas = CanvasBytes(form.Image1);
  ui.save_answers.push_back(dir / "win.htm");
  form.Button1.Click();
  ASSERT_TRUE(ui.boxes.empty());
  for (int n = 1; n <= 16; ++n) {
    DecodedImage d;
    ASSERT_TRUE(DecodeJpegForTest(ReadBytes(dir / ("win/win" + std::to_string(n) + ".jpg")), d));
    int col = (n - 1) % 4, row = (n - 1) / 4, dark_tile = 0, dark_canvas = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) {
        dark_tile += d.Grey(x, y) < 128;
        dark_canvas += canvas[((row * 90 + y) * 360 + col * 90 + x) * 3] < 128;
      }
    EXPECT_NEAR(dark_tile, dark_canvas, 40 + dark_canvas / 20) << "tile " << n;
  }
}

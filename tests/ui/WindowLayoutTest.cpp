// The window's layout: designed at 96 dpi, scaled by the text's height, its
// outer frame holding the controls whatever frame the window manager draws.
#include <gtest/gtest.h>

#include "platform/graphics/Screen.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

TEST(Layout, DesignedAt96DpiAndScaledByTheTextHeightAt120) {
  TForm1 designed(TestEnv());
  EXPECT_EQ(WindowTextHeight(TestEnv().Fonts(), designed.Font, 96), 12);
  EXPECT_EQ(designed.Image1.Width, 360);

  SetScreenPixelsPerInch(120);
  int text_height = WindowTextHeight(TestEnv().Fonts(), TFormFont{}, 120);
  EXPECT_EQ(text_height, 15);
  TForm1 form(TestEnv(), text_height);
  struct Expected {
    TControl* control;
    int left, top, width, height;
  } rows[] = {
      // each edge times 15/12, rounded
      {&form.Panel1, 0, 0, 453, 453},   {&form.Image1, 1, 1, 450, 450},   {&form.Image2, 205, 290, 113, 113},
      {&form.Memo1, 200, 90, 231, 111}, {&form.Label1, 460, 15, 83, 15}, {&form.Edit1, 460, 40, 151, 25},
      {&form.Button4, 460, 75, 151, 31}, {&form.Button1, 460, 118, 151, 31}, {&form.Button2, 460, 160, 151, 31},
      {&form.Button3, 460, 205, 151, 31},
  };
  for (const Expected& e : rows) {
    EXPECT_EQ(e.control->Left, e.left) << e.control->Name;
    EXPECT_EQ(e.control->Top, e.top) << e.control->Name;
    EXPECT_EQ(e.control->Width, e.width) << e.control->Name;
    EXPECT_EQ(e.control->Height, e.height) << e.control->Name;
  }
  EXPECT_EQ(form.Width, 508);  // the window itself is not scaled
  EXPECT_EQ(form.Height, 398);
  // The canvas is shown larger; its raster stays as designed.
  RecordingInterface ui;
  form.DoShow();
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 360);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Height(), 360);
  SetScreenPixelsPerInch(96);
}

TEST(Layout, TheDesignedOuterFrameHoldsWhateverFrameTheWindowManagerDraws) {
  TForm1 form{TestEnv()};
  struct Case {
    const char* frame;
    FrameExtents extents;
    TRect client;
  } cases[] = {
      {"no window manager", {0, 0, 0, 0}, Rect(195, 104, 703, 502)},
      {"openbox: borders, title bar, handle", {1, 1, 20, 5}, Rect(196, 124, 702, 497)},
      {"a title bar without side borders", {0, 0, 20, 0}, Rect(195, 124, 703, 502)},
      {"Windows' classic frame", {4, 4, 23, 4}, Rect(199, 127, 699, 498)},
      // Thicker than the design allows for: the client area still holds the
      // controls (489 x 362), the outer frame grows.
      {"Windows 10's frame", {8, 8, 31, 8}, Rect(203, 135, 203 + 492, 135 + 362)},
  };
  for (const Case& c : cases) EXPECT_EQ(form.ClientBounds(c.extents), c.client) << c.frame;
  // At every resolution, with either frame, the controls fit.
  for (int dpi : {96, 120, 144, 192}) {
    TForm1 scaled(TestEnv(), 12 * dpi / 96);
    int right = 0, bottom = 0;
    for (TControl* c : scaled.Controls())
      if (c->Parent == &scaled) right = std::max(right, c->Left + c->Width), bottom = std::max(bottom, c->Top + c->Height);
    for (const FrameExtents& frame : {FrameExtents{4, 4, 23, 4}, FrameExtents{8, 8, 31, 8}, FrameExtents{12, 12, 45, 12}}) {
      const TRect client = scaled.ClientBounds(frame);
      EXPECT_GE(client.Width(), right) << dpi;
      EXPECT_GE(client.Height(), bottom) << dpi;
    }
  }
}

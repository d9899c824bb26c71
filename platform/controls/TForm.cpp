/*
 * Computes a window's layout and passes its events and closing to the application. Lengths are
 * designed for a text height of 12; ScaleControls moves the controls to another height and records
 * it, and ClientBounds later scales the client area by that same record. Show and drop events run
 * through Dispatch, while Close and ShowModal go to the user interface.
 */
#include "platform/controls/TForm.h"

#include <cmath>

#include <algorithm>

#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"
#include "platform/graphics/FontEngine.h"

int ScaledFontPixelHeight(const TFormFont& font, int dpi) {
  long long scaled = static_cast<long long>(-font.Height) * dpi;
  // Adding half of 96 rounds to nearest: height -12 at 100 dpi gives (1200 + 48) / 96 = 13.
  return static_cast<int>((scaled + 48) / 96);
}

int WindowTextHeight(FontEngine& fonts, const TFormFont& font, int dpi) {
  return fonts.Layout(font.Name, ScaledFontPixelHeight(font, dpi), "0").height;
}

namespace {

// A designed length for a window font whose "0" is `text_height` high
// instead of 12, rounded.
int ScaledLength(int length, int text_height) { return static_cast<int>(std::lround(length * text_height / 12.0)); }

}  // namespace

TForm* FormOf(TControl& control) {
  for (TControl* c = &control; c; c = c->Parent)
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

TPoint TForm::ControlsExtent() {
  TPoint reach{0, 0};
  // Controls inside a panel are placed relative to it, so their edges would not compare here.
  for (TControl* c : Controls())
    if (c->Parent == this) reach = {std::max(reach.x, c->Left + c->Width), std::max(reach.y, c->Top + c->Height)};
  return reach;
}

TRect TForm::ClientBounds(const FrameExtents& frame) {
  auto scale = [this](int v) { return ScaledLength(v, scaled_text_height_); };
  const TPoint reach = ControlsExtent();
  // The frame comes off before scaling, since it does not grow with the font: 400 less 4 on each
  // side is 392, at text height 15 it is 490.
  const int width = std::max(scale(Width - frame.left - frame.right), reach.x);
  const int height = std::max(scale(Height - frame.top - frame.bottom), reach.y);
  return Rect(Left + frame.left, Top + frame.top, Left + frame.left + width, Top + frame.top + height);
}

void TForm::DoShow() {
  if (OnShow) Application().Dispatch(OnShow);
}

void TForm::DropFiles(const std::vector<std::string>& paths) {
  if (OnDropFiles) Application().Dispatch([&] { OnDropFiles(paths); });
}

void TForm::Close() {
  Application().UI().CloseForm(*this);
}

TModalResult TForm::ShowModal() {
  // Clears the result of an earlier showing, which would otherwise hide that the window was closed
  // without a choice.
  ModalResult = mrNone;
  Application().UI().ShowModal(*this);
  if (ModalResult == mrNone) ModalResult = mrCancel;
  return ModalResult;
}

void TForm::ScaleControls(int text_height) {
  scaled_text_height_ = text_height;
  auto scale = [text_height](int v) { return ScaledLength(v, text_height); };
  for (TControl* c : Controls()) {
    // Scales edges, not sizes, so touching controls still touch. At height 15, a control from 5 to
    // 10 becomes 6 to 13, and its neighbour at 10 starts at 13. It works from the current bounds,
    // so a second call scales again.
    int left = scale(c->Left), top = scale(c->Top);
    int right = scale(c->Left + c->Width), bottom = scale(c->Top + c->Height);
    c->SetBounds(left, top, right - left, bottom - top);
  }
}

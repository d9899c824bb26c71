#include "platform/controls/TForm.h"

#include <cmath>

#include "platform/controls/TApplication.h"
#include "platform/controls/UserInterface.h"
#include "platform/graphics/FontEngine.h"

int ScaledFontPixelHeight(const TFormFont& font, int dpi) {
  long long scaled = static_cast<long long>(-font.Height) * dpi;
  return static_cast<int>((scaled + 48) / 96);
}

int WindowTextHeight(const TFormFont& font, int dpi) {
  return FontEngine::Instance().Layout(font.Name, ScaledFontPixelHeight(font, dpi), "0").height;
}

TRect TForm::ClientBounds(const FrameExtents& frame) const {
  return Rect(Left + frame.left, Top + frame.top, Left + Width - frame.right, Top + Height - frame.bottom);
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
  ModalResult = mrNone;
  Application().UI().ShowModal(*this);
  if (ModalResult == mrNone) ModalResult = mrCancel;
  return ModalResult;
}

void TForm::ScaleControls(int text_height) {
  auto scale = [text_height](int v) { return static_cast<int>(std::lround(v * text_height / 12.0)); };
  for (TControl* c : Controls()) {
    int left = scale(c->Left), top = scale(c->Top);
    int right = scale(c->Left + c->Width), bottom = scale(c->Top + c->Height);
    c->SetBounds(left, top, right - left, bottom - top);
  }
}

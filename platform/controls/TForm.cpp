#include "platform/controls/TForm.h"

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

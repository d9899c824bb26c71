#pragma once
// A window: caption, position, outer size, font and the show event.
#include <string>
#include <vector>

#include "platform/controls/TControl.h"
#include "platform/graphics/Types.h"

class FontEngine;
class TForm;

struct TFormFont {
  AnsiString Name = Ansi("ＭＳ Ｐゴシック");
  int Height = -12;  // pixels; negative: character height
  int Charset = 128;
};


// The window font's pixel height scaled from 96 dots per inch to `dpi`.
int ScaledFontPixelHeight(const TFormFont& font, int dpi);
// The height of "0" in the window font at `dpi`, as `fonts` lay it out: the
// layout's text height.
int WindowTextHeight(FontEngine& fonts, const TFormFont& font, int dpi);

// The widths of the frame a window manager puts around a window.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The window a control lies in.
class TForm;
TForm* FormOf(TControl& control);

class TForm : public TControl {
 public:
  explicit TForm(std::string name) : TControl(std::move(name), nullptr) {}

  AnsiString Caption;
  TFormFont Font;
  bool AutoScroll = true;
  // Placed over the middle of the window it is opened from, not at Left, Top.
  bool CenterOnOwner = false;
  TModalResult ModalResult = mrNone;
  TNotifyEvent OnShow;
  // Files dropped onto the window, as paths as the program holds them.
  std::function<void(const std::vector<std::string>&)> OnDropFiles;

  // The controls of the window, in creation order.
  virtual std::vector<TControl*> Controls() { return {}; }
  // How far the window's own controls (not those inside a panel) reach:
  // the right and bottom edges of all of them.
  TPoint ControlsExtent();

  // Left, Top, Width and Height are the outer frame as designed; this is
  // the client area inside it when the frame has these extents. When the
  // controls were scaled for a larger window font, the client area grows by
  // the same factor (at the designed size it stays exactly as designed), and
  // it is never smaller than the controls reach, whatever the frame takes,
  // so that every control stays in sight without scroll bars.
  TRect ClientBounds(const FrameExtents& frame);

  // Runs the show event through the application's dispatcher.
  void DoShow();
  // Files dropped by the user: OnDropFiles through the dispatcher.
  void DropFiles(const std::vector<std::string>& paths);
  // Closes the window, which ends the program when it is the main window.
  void Close();
  // Shows the window until it closes, the program's other windows blocked;
  // the result the window ended with (mrCancel when closed otherwise).
  TModalResult ShowModal();
  // Scales every control's edges by text_height / 12, rounded: the layout
  // for a window font whose "0" is that high.
  void ScaleControls(int text_height);
  // The text height the controls were scaled for (12: as designed).
  int ScaledTextHeight() const { return scaled_text_height_; }

 private:
  int scaled_text_height_ = 12;
};

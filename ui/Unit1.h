#pragma once
// The main window: every control of the program and one handler per control
// event. Nothing here knows how the window is shown.
#include <cstdint>
#include <optional>

#include "export/PuzzleOptions.h"
#include "platform/graphics/PictureFrame.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TMenu.h"
#include "platform/controls/TMemo.h"

class TForm1 : public TForm {
 public:
  // Lays the window out as designed and scales its controls for a window
  // font whose "0" is `text_height` pixels high (12 at the designed layout).
  explicit TForm1(int text_height = 12);

  TPanel Panel1{"Panel1", this};
  TLabel Label1{"Label1", this};
  TEdit Edit1{"Edit1", this};
  // 分　割　保　存: cuts the canvas into tiles and writes the puzzle.
  TButton Button1{"Button1", this};
  // 画面をクリアする: empties the canvas and the text box.
  TButton Button2{"Button2", this};
  // 終　　了: ends the program.
  TButton Button3{"Button3", this};
  TImage Image1{"Image1", &Panel1};
  TImage Image2{"Image2", &Panel1};
  TSaveDialog SaveDialog1;
  TMemo Memo1{"Memo1", &Panel1};
  // ﾌｧｲﾙから読み込み: loads a picture file onto the canvas.
  TButton Button4{"Button4", this};
  TOpenDialog OpenDialog1;
  TPopupMenu PopupMenu1{"PopupMenu1"};
  TMenuItem MenuFit{"MenuFit"};
  TMenuItem MenuSettings{"MenuSettings"};
  // Shown while the canvas holds a picture larger than the square the export
  // cuts (marked over it): says so, and how to use the whole picture.
  TLabel Label2{"Label2", this};

  // The size of Image1 as the last export that created its folder saw it;
  // the lengths of the grid lines.
  int CanvasWidth = 0;
  int CanvasHeight = 0;

  // The puzzle the export writes, as last chosen in the settings window.
  PuzzleOptions Puzzle;
  // What the modern page's board for players without scripts is shuffled
  // from; none for a new seed each export (the exporter's --seed sets one,
  // for the same file every time).
  std::optional<std::uint64_t> ShuffleSeed;
  // Whether the last export made a modern puzzle whose tiles all look the
  // same, with nothing to solve (the exporter and the maker warn of it).
  bool ExportedNothingToSolve = false;
  // The window font's text height the layout was scaled for.
  int TextHeight = 12;
  // The square of the fitted picture that the canvas shows: made by
  // 画像を枠に合わせる (centred, as large as it may be), moved and zoomed by
  // dragging, the wheel and the keys over the canvas; none until a picture is
  // fitted, and none again once another is loaded or the canvas cleared.
  std::unique_ptr<PictureFrame> Framing;

  void Button3Click();
  void Edit1Change();
  void Button1Click();
  void FormShow();
  void Button2Click();
  void Button4Click();
  void SetJPEGOptions();
  void MenuFitClick();
  void MenuSettingsClick();
  void FormDropFiles(const std::vector<std::string>& paths);
  // Loads a picture file as the load button does with the file it is given.
  void LoadPictureFile(const std::string& path);
  // The canvas's picture was replaced: the fit menu and the hint follow it.
  void PictureReplaced();
  // Frames the loaded picture at `square` (the exporter's --crop): false,
  // with nothing changed, when the square lies outside the picture.
  bool CropPicture(const SquareFrame& square);
  // The framed square on the canvas, what was drawn over it since kept:
  // quickly while a gesture goes on, else exactly.
  void ShowFrame(bool quick);
  // Makes the framed square `factor` times as large (below 1: closer)
  // around the canvas point `around`, shown quickly or exactly.
  void ZoomFrame(double factor, TPoint around, bool quick);
  bool Image1MouseDown(TPoint at);
  void Image1MouseMove(TPoint at);
  void Image1MouseUp();
  void Image1MouseWheel(int notches, TPoint at);
  bool Image1KeyDown(TImage::Key key);

  std::vector<TControl*> Controls() override;

 private:
  // Where a drag began: the pointer, and the square then.
  std::optional<std::pair<TPoint, SquareFrame>> drag_;
};

#pragma once
// The main window: every control of the program and one handler per control
// event, each driving the puzzle document (PuzzleDocument.h), which the
// canvas shows. Nothing here knows how the window is shown.
#include "document/PuzzleDocument.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TMenu.h"
#include "platform/controls/TMemo.h"
#include "platform/graphics/Env.h"

class TForm1 : public TForm {
 public:
  // Lays the window out as designed and scales its controls for a window
  // font whose "0" is `text_height` pixels high (12 at the designed layout);
  // the puzzle's options as last chosen, from the settings of `env`.
  explicit TForm1(const Env& env, int text_height = 12);

  // The puzzle being made: the canvas shows its picture.
  PuzzleDocument Document;

  TPanel Panel1{"Panel1", this};
  TLabel Label1{"Label1", this};
  TEdit Edit1{"Edit1", this};
  // 分　割　保　存: cuts the canvas into tiles and writes the puzzle.
  TButton Button1{"Button1", this};
  // 画面をクリアする: empties the canvas and the text box.
  TButton Button2{"Button2", this};
  // 終　　了: ends the program.
  TButton Button3{"Button3", this};
  // The canvas: the document's picture.
  TImage Image1{"Image1", &Panel1};
  // Hidden: the scratch tile the classic tiles are cut through.
  TImage Image2{"Image2", &Panel1};
  TSaveDialog SaveDialog1;
  // Hidden, empty: the design's page line buffer (the page is written whole).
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

  // The window font's text height the layout was scaled for.
  int TextHeight = 12;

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
  bool Image1MouseDown(TPoint at);
  void Image1MouseMove(TPoint at);
  void Image1MouseUp();
  void Image1MouseWheel(int notches, TPoint at);
  bool Image1KeyDown(TImage::Key key);

  std::vector<TControl*> Controls() override;
};

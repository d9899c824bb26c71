/*
 * Builds the main window in its constructor: places the controls at their designed bounds, points
 * the canvas at the document's picture and wires each event to a handler that drives the document.
 * The saved puzzle options are read next, and scaling for the window font comes last. The handlers
 * capture this form's address, so the form must stay where it was built while events can arrive.
 */
#include "ui/Unit1.h"

#include "export/BoardSize.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "ui/Version.h"

TForm1::TForm1(const Env& env, int text_height) : TForm("Form1"), Document(env) {
  SetBounds(195, 104, 508, 398);
  Caption = "Tessarine Ver." TESSARINE_TITLE_VERSION;
  // A caller may replace this handler after construction, as the program start does for a file
  // argument; the replacement must still call FormShow, which starts the document.
  OnShow = [this] { FormShow(); };

  Label1.SetBounds(368, 12, 66, 12);
  Label1.Caption = Ansi("テキスト入力");
  // One pixel larger than the canvas on each side: 1 + 360 + 1 = 362.
  Panel1.SetBounds(0, 0, 362, 362);
  Panel1.TabOrder = 0;
  Image1.SetBounds(1, 1, 360, 360);
  Image1.Stretch = true;
  Image1.Cut = Rect(0, 0, kCanvasSide, kCanvasSide);
  Image1.RasterWidth = Image1.RasterHeight = kCanvasSide;  // at any screen resolution
  Image1.Show(Document.Picture());
  Image2.SetBounds(164, 232, 90, 90);
  Image2.Visible = false;
  Image2.Show(Document.ScratchTile());
  Memo1.SetBounds(160, 72, 185, 89);
  Memo1.Visible = false;
  Memo1.TabStop = true;
  // Shares 0 with Panel1 without a clash, since this memo's parent is Panel1 and not the form.
  Memo1.TabOrder = 0;
  Edit1.SetBounds(368, 32, 121, 20);
  Edit1.TabOrder = 1;
  Edit1.OnChange = [this] { Edit1Change(); };
  Button4.SetBounds(368, 60, 121, 25);
  Button4.Caption = Ansi("ﾌｧｲﾙから読み込み");
  Button4.TabOrder = 5;
  Button4.OnClick = [this] { Button4Click(); };
  Button1.SetBounds(368, 94, 121, 25);
  Button1.Caption = Ansi("分　割　保　存");
  Button1.TabOrder = 2;
  Button1.OnClick = [this] { Button1Click(); };
  Button2.SetBounds(368, 128, 121, 25);
  Button2.Caption = Ansi("画面をクリアする");
  Button2.TabOrder = 3;
  Button2.OnClick = [this] { Button2Click(); };
  Button3.SetBounds(368, 164, 121, 25);
  Button3.Caption = Ansi("終　　了");
  Button3.TabOrder = 4;
  Button3.OnClick = [this] { Button3Click(); };

  SaveDialog1.Filter = Ansi("htmlファイル(*.htm,*.html)|*.htm;*.html");
  // The designed entry, then every kind the program reads.
  const std::string every = PictureExtensionPattern();
  // Label and pattern alternate between bars, so the full pattern appears twice: once to read,
  // once to filter by.
  OpenDialog1.Filter = Ansi("画像ﾌｧｲﾙ(*.jpg;*.bmp)|*.jpg;*.bmp|すべての画像ﾌｧｲﾙ(" + every + ")|" + every);

  Label2.SetBounds(368, 200, 121, 110);
  Label2.Caption = Ansi("枠の外はパズルに使われません。画像の全体を使うには、画像を右クリックして「画像を枠に合わせる」を選びます。");
  Label2.WordWrap = true;
  // PictureReplaced decides from here on whether the hint shows.
  Label2.Visible = false;

  // With access keys, as Windows menus have them.
  MenuFit.Caption = Ansi("画像を枠に合わせる(&F)");
  MenuFit.Enabled = false;  // until a picture is loaded
  MenuFit.OnClick = [this] { MenuFitClick(); };
  MenuSettings.Caption = Ansi("パズルの設定(&S)…");
  MenuSettings.OnClick = [this] { MenuSettingsClick(); };
  // The menu holds pointers to this form's own items.
  PopupMenu1.Items = {&MenuFit, &MenuSettings};
  Image1.PopupMenu = &PopupMenu1;
  Image1.OnMouseDown = [this](TPoint at) { return Image1MouseDown(at); };
  Image1.OnMouseMove = [this](TPoint at) { Image1MouseMove(at); };
  Image1.OnMouseUp = [this] { Image1MouseUp(); };
  Image1.OnMouseWheel = [this](int notches, TPoint at) { Image1MouseWheel(notches, at); };
  Image1.OnKeyDown = [this](TImage::Key key) { return Image1KeyDown(key); };
  OnDropFiles = [this](const std::vector<std::string>& paths) { FormDropFiles(paths); };

  Document.Options = LoadPuzzleOptions(env.Settings());

  TextHeight = text_height;
  // Runs after every SetBounds above, so that no control keeps its unscaled bounds; at 12 the
  // designed layout stands.
  if (text_height != 12) ScaleControls(text_height);
}

// Kept by hand: a control added to the class must be listed here too. Dialogs and menus are not in
// it.
std::vector<TControl*> TForm1::Controls() {
  return {&Panel1, &Label1, &Edit1, &Button1, &Button2, &Button3, &Image1, &Image2, &Memo1, &Button4, &Label2};
}

void TForm1::Button3Click() { Close(); }

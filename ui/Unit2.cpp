/*
 * Turns a PuzzleOptions into a dialog's controls and back again. The constructor lays the controls
 * out and fills them from the options it is given; Options then builds a new value from whatever
 * they show, so the caller's own options are untouched until it takes that result. The controls
 * hold all the state, and RadioClick keeps those of the modern page enabled or greyed to match the
 * chosen radio button.
 */
#include "ui/Unit2.h"

#include <initializer_list>

#include "export/SenderMessage.h"

TForm2::TForm2(const PuzzleOptions& options, int text_height) : TForm("Form2") {
  SetBounds(0, 0, 300, 330);
  CenterOnOwner = true;
  Caption = Ansi("パズルの設定");

  Label1.SetBounds(12, 12, 200, 12);
  Label1.Caption = Ansi("ページの種類");
  RadioClassic.SetBounds(24, 32, 250, 20);
  RadioClassic.Caption = Ansi("従来のページ（4 x 4）");
  RadioClassic.TabOrder = 0;
  RadioClassic.OnClick = [this] { RadioClick(); };
  RadioModern.SetBounds(24, 56, 250, 20);
  RadioModern.Caption = Ansi("新しいページ（スマートフォン対応）");
  RadioModern.TabOrder = 1;
  RadioModern.OnClick = [this] { RadioClick(); };
  Label2.SetBounds(44, 88, 60, 12);
  Label2.Caption = Ansi("マス目");
  ComboGrid.SetBounds(104, 84, 100, 22);
  ComboGrid.Items = {"3 x 3", "4 x 4", "5 x 5", "6 x 6"};
  ComboGrid.TabOrder = 2;
  CheckNumbers.SetBounds(44, 114, 230, 20);
  CheckNumbers.Caption = Ansi("タイルに番号を表示する");
  CheckNumbers.TabOrder = 3;
  CheckSingleFile.SetBounds(44, 138, 240, 20);
  CheckSingleFile.Caption = Ansi("1 つのファイルにまとめる（送りやすい）");
  CheckSingleFile.TabOrder = 4;
  Label3.SetBounds(44, 166, 240, 12);
  Label3.Caption = Ansi("完成したときのメッセージ");
  MemoMessage.SetBounds(44, 182, 240, 64);
  MemoMessage.TabOrder = 5;
  // Where KeepSenderMessage gives no value, the memo's text becomes empty.
  MemoMessage.Keep = [](const std::string& typed) { return KeepSenderMessage(typed).value_or(""); };
  ButtonOK.SetBounds(120, 260, 75, 25);
  ButtonOK.Caption = "OK";
  ButtonOK.TabOrder = 6;
  ButtonOK.ModalResult = mrOk;
  ButtonOK.Default = true;
  ButtonCancel.SetBounds(204, 260, 75, 25);
  ButtonCancel.Caption = Ansi("キャンセル");
  ButtonCancel.TabOrder = 7;
  ButtonCancel.ModalResult = mrCancel;
  ButtonCancel.Cancel = true;

  const bool modern = options.page == PageKind::kModern;
  (modern ? RadioModern : RadioClassic).SetChecked(true);
  // The entries above must stay in step with kMinGrid, because the index is the offset from it: a
  // grid of kMinGrid + 2 selects the third entry, and Options adds the minimum back.
  ComboGrid.SetItemIndex(options.grid - PuzzleOptions::kMinGrid);
  CheckNumbers.SetChecked(options.numbers);
  CheckSingleFile.SetChecked(options.single_file);
  MemoMessage.SetText(options.message);
  // Called directly so that the enabled state fits the page just selected, whether or not
  // SetChecked raises OnClick.
  RadioClick();

  // Scaling comes last because the bounds above are designed for a text height of 12; a control
  // placed after this would keep its unscaled size.
  if (text_height != 12) ScaleControls(text_height);
}

std::vector<TControl*> TForm2::Controls() {
  return {&Label1,          &RadioClassic, &RadioModern, &Label2,   &ComboGrid,   &CheckNumbers,
          &CheckSingleFile, &Label3,       &MemoMessage, &ButtonOK, &ButtonCancel};
}

// The grid, the numbers, the single file and the message belong to the
// modern page.
void TForm2::RadioClick() {
  const bool modern = RadioModern.Checked();
  for (TControl* control : std::initializer_list<TControl*>{&Label2, &ComboGrid, &CheckNumbers, &CheckSingleFile,
                                                            &Label3, &MemoMessage})
    control->SetEnabled(modern);
}

// The classic page has its own 4 x 4, no numbers and a folder; the modern
// page's choices are kept for when it is chosen again.
PuzzleOptions TForm2::Options() const {
  PuzzleOptions options;
  options.page = RadioModern.Checked() ? PageKind::kModern : PageKind::kClassic;
  options.grid = ComboGrid.ItemIndex() + PuzzleOptions::kMinGrid;
  options.numbers = CheckNumbers.Checked();
  options.single_file = CheckSingleFile.Checked();
  options.message = MemoMessage.Text();
  return options;
}

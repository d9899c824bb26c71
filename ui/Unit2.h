#pragma once
// The puzzle settings window: which page the export writes, the modern
// page's grid, whether it shows tile numbers, whether it is one file to send
// and the message it shows once solved. Opened modally from the canvas menu;
// OK keeps the choice, Cancel or the close box drops it.
#include "export/PuzzleOptions.h"
#include "platform/controls/Choices.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/TForm.h"

class TForm2 : public TForm {
 public:
  // Shows `options`, laid out for a window font whose "0" is `text_height`
  // pixels high.
  TForm2(const PuzzleOptions& options, int text_height = 12);

  TLabel Label1{"Label1", this};
  TRadioButton RadioClassic{"RadioClassic", this};
  TRadioButton RadioModern{"RadioModern", this};
  TLabel Label2{"Label2", this};
  TComboBox ComboGrid{"ComboGrid", this};
  TCheckBox CheckNumbers{"CheckNumbers", this};
  TCheckBox CheckSingleFile{"CheckSingleFile", this};
  TLabel Label3{"Label3", this};
  TUnicodeMemo MemoMessage{"MemoMessage", this};
  TButton ButtonOK{"ButtonOK", this};
  TButton ButtonCancel{"ButtonCancel", this};

  // The options as the window shows them.
  PuzzleOptions Options() const;

  void RadioClick();
  std::vector<TControl*> Controls() override;
};

// The canvas menu's "パズルの設定…": the settings window shows the options the
// export uses; OK makes the choice the export's and remembers it for the
// next run.
#include "platform/sysutils/SettingsStore.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

void TForm1::MenuSettingsClick() {
  TForm2 settings(Document.Options, TextHeight);
  if (settings.ShowModal() != mrOk) return;
  Document.Options = settings.Options();
  SavePuzzleOptions(Document.Services().Settings(), Document.Options);
}

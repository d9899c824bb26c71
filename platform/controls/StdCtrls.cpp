#include "platform/controls/StdCtrls.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"

void TButton::Click() {
  if (OnClick) Application().Dispatch(OnClick);
  if (ModalResult == mrNone) return;
  if (TForm* form = FormOf(*this)) {
    form->ModalResult = ModalResult;
    form->Close();
  }
}


void TEdit::SetText(const AnsiString& text) {
  if (text == text_) return;
  text_ = text;
  if (Peer) Peer->TextChanged();
  if (OnChange) OnChange();
}

void TEdit::SetTextByUser(const AnsiString& text) {
  Application().Dispatch([&] { SetText(text); });
}

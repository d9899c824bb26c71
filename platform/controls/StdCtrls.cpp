/*
 * Turns clicks and edits into the controls' events. What the user does goes through the
 * dispatcher, while an exception from OnChange after a direct SetText reaches the caller.
 */
#include "platform/controls/StdCtrls.h"

#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"

void TButton::Click() {
  if (OnClick) Application().Dispatch(OnClick);
  // Read after OnClick has run, so a handler can keep the window open by setting mrNone; a handler
  // that threw does not stop the closing.
  if (ModalResult == mrNone) return;
  if (TForm* form = FormOf(*this)) {
    form->ModalResult = ModalResult;
    form->Close();
  }
}

void TEdit::SetText(const AnsiString& text) {
  // Ends the recursion when an OnChange handler sets the same text again.
  if (text == text_) return;
  text_ = text;
  if (Peer) Peer->TextChanged();
  if (OnChange) OnChange();
}
void TEdit::SetTextByUser(const AnsiString& text) {
  Application().Dispatch([&] { SetText(text); });
}

void TUnicodeMemo::SetText(const std::string& utf8) {
  if (utf8 == text_) return;
  text_ = utf8;
  if (Peer) Peer->TextChanged();
  if (OnChange) OnChange();
}

void TUnicodeMemo::SetTextByUser(const std::string& utf8) {
  Application().Dispatch([&] {
    // SetText returns early on equal text, so without the extra call the peer would go on showing
    // the input Keep refused.
    const std::string kept = Keep ? Keep(utf8) : utf8;
    // The field shows what it keeps, also when that is what it held.
    if (kept == text_ && kept != utf8 && Peer) Peer->TextChanged();
    SetText(kept);
  });
}

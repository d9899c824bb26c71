/*
 * Stores a field's new text before telling the peer and running OnChange, with the user's edits
 * sent through the dispatcher.
 */
#include "platform/controls/TApplication.h"
#include "platform/controls/TControl.h"

void TEdit::SetText(const AnsiString& text) {
  if (text == text_) return;
  text_ = text;
  if (Peer) Peer->TextChanged();
  if (OnChange) OnChange();
}

void TEdit::SetTextByUser(const AnsiString& text) {
  Application().Dispatch([&] { SetText(text); });
}

/*
 * Stores a control's state and then tells its peer, if one is attached, so the peer already finds
 * the new value when called.
 */
#include "platform/controls/TControl.h"

// Only stores the numbers: the peer is not told of a move.
void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

void TControl::Invalidate() {
  if (Peer) Peer->Invalidate();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == Enabled) return;
  Enabled = enabled;
  if (Peer) Peer->StateChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == Visible) return;
  Visible = visible;
  if (Peer) Peer->StateChanged();
}

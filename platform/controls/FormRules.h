#pragma once
// The rules of a window that every toolkit follows, decided here once: which
// control takes the focus first, the tab order, the buttons Return and Esc
// press, the control whose menu the menu key opens, where a dialog stands
// over its owner, and where a group of radio buttons begins. The Qt and
// Win32 realisations only turn the answers into their toolkit's calls. (The
// client area is TForm::ClientBounds; a single-line field's rule is in
// SingleLineText.h; what an image control shows is ImageShown.)
#include <vector>

#include "platform/controls/TForm.h"

class TButton;

// The controls Tab walks, in order: tab stops that are shown, by TabOrder,
// those of equal TabOrder in creation order.
std::vector<TControl*> TabOrder(TForm& form);

// The control that takes the focus when `form` opens: the first in tab
// order that can take it; of a group of radio buttons, the checked one, so
// that Space does not change the choice unasked.
TControl* FirstFocus(TForm& form);

// The button Return presses (the default one) or Esc presses (the cancel
// one), wherever the focus is; nullptr when there is none.
TButton* KeyButton(TForm& form, bool escape);

// The control whose pop-up menu the menu key and Shift+F10 open, wherever
// the focus is (a text field keeps its own edit menu first).
TControl* KeyboardMenuTarget(TForm& form);

// The top left of a window of `width` x `height` over the middle of its
// owner's outer frame.
TPoint CentredOn(const TRect& owner, int width, int height);

// Whether `control` begins a group for the arrow keys: the first of radio
// buttons in a row (of one parent, in tab order), and the tab stop after
// them, so the arrows stay within the group.
bool StartsGroup(TForm& form, const TControl& control);

/*
 * Builds a frame window, a content window inside it and a child window for each control of a form,
 * then carries changes both ways between controls and windows. User input arrives as notifications
 * at the content window, is looked up by id and handed to the control. The control answers through
 * its peer, whose callbacks write text, marks and enabled state back. Size, scroll and resolution
 * changes all end in Layout, which places the content window from the shared `content_size_` and
 * `scroll_`. The constructor must finish before Show. Once `closed_` is set, messages go to
 * Windows' default handling alone.
 */
#include "platform/win32/FormWindow.h"


#include <algorithm>
#include <stdexcept>
#include <memory>
#include <string>

#include "platform/controls/CallbackPeer.h"
#include "platform/controls/Choices.h"
#include "platform/controls/FormRules.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/SingleLineText.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TMenu.h"
#include "platform/controls/TMemo.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/TCanvas.h"
#include "platform/win32/ControlWindows.h"
#include "platform/windows/WideText.h"
#include "platform/win32/Win32UserInterface.h"

namespace {

constexpr wchar_t kFrameClass[] = L"TessarineForm";
constexpr wchar_t kContentClass[] = L"TessarineContent";
// Ids count up from here in the order of the form's controls, so the third control gets 102.
// WM_COMMAND carries only the low 16 bits of an id, so they must stay below 65536.
constexpr int kFirstId = 100;

// The buffer has one place more than the reported length for the terminator Windows writes, and
// the second resize drops it: "abc" is read into 4 characters and cut to 3. An empty window or a
// failed read gives an empty string.
std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// True for plain and default push buttons only. Check boxes and radio buttons share the "Button"
// class but have higher type values, so Return on one of them goes on to the default button in
// HandleKey.
bool IsButton(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return lstrcmpiW(name, L"Button") == 0 && (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

bool IsComboBox(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return lstrcmpiW(name, L"ComboBox") == 0;
}

// Whether `hwnd` is a multi-line text field, which takes Return and Tab's
// neighbours for itself.
bool IsMultiLineEdit(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE);
}

// The multi-line field's LF line breaks as the Windows field holds them.
std::string WithCrLf(std::string_view text) {
  // The input must hold bare LF breaks: "a\nb" becomes "a\r\nb", but a CR already there would be
  // doubled.
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Typed or pasted text as the field holds it (SingleLineText.h), and what
// code page 932 cannot hold as "?".
AnsiString SingleLine(const std::wstring& before, const std::wstring& typed) {
  // wchar_t is a 16-bit unit on Windows, so copying unit by unit into a u16string and back keeps
  // surrogate pairs whole.
  const SingleLineEdit kept = KeepSingleLine(std::u16string(before.begin(), before.end()),
                                             std::u16string(typed.begin(), typed.end()));
  return AnsiFromWide(std::wstring(kept.text.begin(), kept.text.end()));
}

}  // namespace

FormWindow::FormWindow(TForm& form, Win32UserInterface& ui, int font_pixel_height, HWND owner)
    : form_(form), ui_(ui), owner_(owner), font_pixel_height_(font_pixel_height) {
  // The static's initialiser runs once per process, so later forms reuse both window classes. The
  // two share one WNDCLASSEXW and differ in icon, name and the handler built into their window
  // procedure.
  static const bool registered = [] {
    RegisterControlClasses();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
    wc.lpszClassName = kFrameClass;
    wc.lpfnWndProc = WindowProc<&FormWindow::OnFrame>;
    RegisterClassExW(&wc);
    wc.hIcon = nullptr;
    wc.lpszClassName = kContentClass;
    wc.lpfnWndProc = WindowProc<&FormWindow::OnContent>;
    RegisterClassExW(&wc);
    return true;
  }();
  (void)registered;
  // A negative height asks for the height of the characters rather than of the whole line cell.
  // The form window owns this font and deletes it in the destructor or when the resolution
  // changes.
  font_ = CreateFontW(-font_pixel_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                      WideFromAnsi(form.Font.Name).c_str());

  // The centred position is stored in the form first, because the frame is created from form.Left
  // and form.Top below.
  if (owner && form.CenterOnOwner) {
    RECT r;
    GetWindowRect(owner, &r);
    const TPoint at = CentredOn(Rect(r.left, r.top, r.right, r.bottom), form.Width, form.Height);
    form.Left = at.x;
    form.Top = at.y;
  }
  // A dialog of its owner: no minimise or maximise, no resizing.
  const DWORD style = owner ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                            : WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
  // WS_EX_CONTROLPARENT on the frame and the content window lets GetNextDlgTabItem, which
  // HandleKey calls on the frame, look inside them for the next control.
  const DWORD ex_style = owner ? WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT : WS_EX_CONTROLPARENT;
  // `this` travels as the creation parameter and WindowProc stores it, so OnFrame may already run
  // before this call returns, while `content_` is still null.
  frame_ = CreateWindowExW(ex_style, kFrameClass, WideFromAnsi(form.Caption).c_str(), style, form.Left, form.Top,
                           form.Width, form.Height, owner, nullptr, GetModuleHandleW(nullptr), this);
  content_ = CreateWindowExW(WS_EX_CONTROLPARENT, kContentClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                             0, frame_, nullptr, GetModuleHandleW(nullptr), this);
  if (!owner) {
    ShowScrollBar(frame_, SB_BOTH, FALSE);
    if (form.OnDropFiles) DragAcceptFiles(frame_, TRUE);
  }

  int id = kFirstId;
  for (TControl* control : form.Controls()) {
    // A nested control needs its parent's window, so the form must list a parent before its
    // children. With the wrong order, at() throws.
    HWND parent = control->Parent == &form ? content_ : windows_.at(control->Parent);
    HWND hwnd = CreateControl(*control, parent, id);
    ids_[id++] = control;
    windows_[control] = hwnd;
  }
  const TPoint reach = form.ControlsExtent();
  content_size_ = {reach.x, reach.y};
  // The tab order is the order of the windows.
  HWND previous = HWND_TOP;
  // Each window is put directly behind the one before it: for the order A, B, C, A goes to the
  // top, B below A and C below B. Tab then walks them from the top down.
  for (TControl* c : TabOrder(form_)) {
    SetWindowPos(windows_[c], previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = windows_[c];
  }
  if (TControl* first = FirstFocus(form_)) first_focus_ = WidgetFor(*first);
  // The designed outer size holds this system's frame; the client area
  // grows with the controls when they were scaled up.
  RECT outer, inner;
  GetWindowRect(frame_, &outer);
  GetClientRect(frame_, &inner);
  MapWindowPoints(frame_, nullptr, reinterpret_cast<POINT*>(&inner), 2);
  // The thickness of the frame on each side, in screen coordinates. With an outer left of 100 and
  // an inner left of 108 the left extent is 8, and with tops of 100 and 131 the top extent is 31.
  const FrameExtents extents{inner.left - outer.left, outer.right - inner.right, inner.top - outer.top,
                             outer.bottom - inner.bottom};
  const TRect client = form_.ClientBounds(extents);
  // The client rectangle is widened by the extents again, as SetWindowPos takes outer sizes: a
  // client width of 800 with 8 on both sides gives 816.
  SetWindowPos(frame_, nullptr, client.Left - extents.left, client.Top - extents.top,
               client.Width() + extents.left + extents.right, client.Height() + extents.top + extents.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Called directly because SetWindowPos sends no WM_SIZE when the size stays the same, and the
  // content window was created with no size at all.
  Layout();
  ui_.RegisterWindow(form_, this);
}

// The controls outlive the peers, which go with this object, so their raw Peer pointers are
// cleared before anything is destroyed.
FormWindow::~FormWindow() {
  ui_.UnregisterWindow(form_);
  for (TControl* control : form_.Controls()) control->Peer = nullptr;
  if (!closed_ && frame_) {
    closed_ = true;  // no callbacks from here on
    // Without the stored pointer WM_DESTROY gets default handling, so destroying the window from
    // here neither posts a quit message nor calls `on_closed`.
    SetWindowLongPtrW(frame_, GWLP_USERDATA, 0);
    SetWindowLongPtrW(content_, GWLP_USERDATA, 0);
    DestroyWindow(frame_);
  }
  DeleteObject(font_);
}

HWND FormWindow::WidgetFor(const TControl& control) const {
  auto it = windows_.find(&control);
  return it == windows_.end() ? nullptr : it->second;
}

// Picks the window by the control's dynamic type and wires a peer to it. The peer's callbacks hold
// references to the control and the window handle by value, so the control must live as long as
// its peer may be called. Windows made through `create` start hidden and are shown at the end if
// the control is visible.
HWND FormWindow::CreateControl(TControl& control, HWND parent, int id) {
  auto peer = std::make_unique<CallbackPeer>();
  HWND hwnd = nullptr;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  DWORD style = WS_CHILD | (control.TabStop ? WS_TABSTOP : 0) | (StartsGroup(form_, control) ? WS_GROUP : 0);
  auto create = [&](const wchar_t* window_class, const AnsiString& text, DWORD extra, DWORD ex_style = 0) {
    return CreateWindowExW(ex_style, window_class, WideFromAnsi(text).c_str(), style | extra, control.Left,
                           control.Top, control.Width, control.Height, parent, reinterpret_cast<HMENU>(INT_PTR{id}),
                           instance, nullptr);
  };
  // A check box or a radio button, its mark and state following the control's.
  auto create_checkable = [&](auto& choice, DWORD kind) {
    HWND box = create(L"BUTTON", choice.Caption, kind);
    // BM_SETCHECK sends no BN_CLICKED, so marking the box from the control does not come back
    // through OnCommand.
    auto mark = [&choice, box] { SendMessageW(box, BM_SETCHECK, choice.Checked() ? BST_CHECKED : BST_UNCHECKED, 0); };
    mark();
    peer->on_state_changed = [mark, &choice, box] {
      mark();
      EnableWindow(box, choice.Enabled);
    };
    return box;
  };
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    hwnd = create(L"BUTTON", button->Caption, button->Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    hwnd = create(L"EDIT", edit->Text(), ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    peer->on_text_changed = [edit, hwnd] {
      const std::wstring text = WideFromAnsi(edit->Text());
      if (WindowText(hwnd) == text) return;  // the field's own edit: its caret stays
      SetWindowTextW(hwnd, text.c_str());
    };
  } else if (auto* memo = dynamic_cast<TUnicodeMemo*>(&control)) {
    hwnd = create(L"EDIT", "", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE);
    // The text is set after creation because `create` converts from the ANSI code page, while this
    // control's text is UTF-8.
    SetWindowTextW(hwnd, WideFromUtf8(WithCrLf(memo->Text())).c_str());
    peer->on_text_changed = [memo, hwnd] {
      const std::wstring text = WideFromUtf8(WithCrLf(memo->Text()));
      if (WindowText(hwnd) == text) return;  // the field's own edit: its caret stays
      DWORD start = 0, end = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      SetWindowTextW(hwnd, text.c_str());
      // Replacing the text moves the caret to the start, so the old end of the selection is put
      // back, limited to the new length: a caret at 10 in a text now 6 long lands at 6.
      const DWORD caret = std::min<DWORD>(end, static_cast<DWORD>(text.size()));
      SendMessageW(hwnd, EM_SETSEL, caret, caret);
    };
  } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
    // SS_NOPREFIX shows an ampersand in the caption as it is instead of underlining the next
    // letter.
    hwnd = create(L"STATIC", label->Caption, SS_LEFT | SS_NOPREFIX);
  } else if (auto* image = dynamic_cast<TImage*>(&control)) {
    hwnd = CreateImageWindow(*image, parent, id);
    peer->on_invalidate = [hwnd] { ImagePictureChanged(hwnd); };
  } else if (auto* panel = dynamic_cast<TPanel*>(&control)) {
    hwnd = CreatePanelWindow(*panel, parent, id);
  } else if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
    // BS_CHECKBOX does not toggle by itself. A click only notifies OnCommand, which changes the
    // control, and the mark follows through the peer.
    hwnd = create_checkable(*check, BS_CHECKBOX);
  } else if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
    // Automatic, and the first of its group marked: the arrow keys move
    // within the group and choose as they move, as Windows has it.
    hwnd = create_checkable(*radio, BS_AUTORADIOBUTTON);
  } else if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
    // The height of a drop-down combo box includes its opened list, hence the factor: a control 20
    // high gets 160 for field and list together.
    hwnd = CreateWindowExW(0, L"COMBOBOX", L"", style | CBS_DROPDOWNLIST | WS_VSCROLL, control.Left, control.Top,
                           control.Width, control.Height * 8, parent, reinterpret_cast<HMENU>(INT_PTR{id}), instance,
                           nullptr);
    for (const AnsiString& item : combo->Items)
      SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromAnsi(item).c_str()));
    // An index of -1 clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so the peer's use
    // of it below does not loop back either.
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo->ItemIndex()), 0);
    peer->on_state_changed = [combo, hwnd] {
      SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo->ItemIndex()), 0);
      EnableWindow(hwnd, combo->Enabled);
    };
  } else if (dynamic_cast<TMemo*>(&control)) {
    hwnd = create(L"EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE);
  } else {
    // A control this toolkit cannot show is a fault in the program, never
    // to be papered over with an empty place.
    throw std::logic_error("no window for control " + control.Name + " of an unknown kind");
  }
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // Check boxes, radio buttons and combo boxes have set their own callback by now, and the other
  // kinds get this general one.
  if (!peer->on_state_changed)
    peer->on_state_changed = [hwnd, &control] {
      EnableWindow(hwnd, control.Enabled);
      ShowWindow(hwnd, control.Visible ? SW_SHOWNA : SW_HIDE);
    };
  EnableWindow(hwnd, control.Enabled);
  if (control.Visible) ShowWindow(hwnd, SW_SHOWNA);
  // The control gets a plain pointer while `peers_` keeps ownership. Moving the unique_ptr into
  // the vector leaves the peer at the same address.
  control.Peer = peer.get();
  peers_.push_back(std::move(peer));
  return hwnd;
}

void FormWindow::Show() {
  ShowWindow(frame_, SW_SHOW);
  UpdateWindow(frame_);
  if (!shown_) {
    // Set before DoShow, so a handler that calls Show again does not run the first-time steps
    // twice.
    shown_ = true;
    if (first_focus_) SetFocus(first_focus_);
    form_.DoShow();
  }
}

// The order of the tests decides who gets the key: a multi-line field, then an open drop-down
// list, then a focused push button, and last the form's default or cancel button.
bool FormWindow::HandleKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
  // A multi-line field keeps Return (a line break) and Ctrl+Tab; Tab moves
  // on, as from the other fields (the field itself would send the move to
  // a dialog, which this window is not).
  if (HWND focus = GetFocus(); focus && IsMultiLineEdit(focus) && GetAncestor(focus, GA_ROOT) == frame_) {
    // Tab, Return and Esc have the same number as key code and as character, so one comparison
    // serves WM_KEYDOWN and WM_CHAR. GetKeyState is negative while a key is down.
    if (msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
      if (msg.message == WM_KEYDOWN)
        if (HWND next = GetNextDlgTabItem(frame_, focus, GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
      return true;
    }
    if (msg.wParam == VK_RETURN) return false;
  }
  const bool enter = msg.wParam == VK_RETURN, escape = msg.wParam == VK_ESCAPE;
  if (!enter && !escape) return false;
  if (msg.message == WM_CHAR) return true;  // the key itself was used below
  if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  HWND focus = GetFocus();
  // An open drop-down list takes Return and Esc for itself: they close it.
  if (focus && SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0) && IsComboBox(focus)) return false;
  if (enter && focus && IsButton(focus) && GetAncestor(focus, GA_ROOT) == frame_) {
    // BM_CLICK makes the button send BN_CLICKED, so the press takes the same way through OnCommand
    // as a mouse click. The focused button comes before the default one.
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
  }
  if (TButton* button = KeyButton(form_, escape)) {
    button->Click();
    return true;
  }
  return enter;  // Return in the text field does nothing, as there is no default button
}

void FormWindow::Layout() {
  RECT client;
  GetClientRect(frame_, &client);
  if (!owner_) UpdateScrollBars();
  // Measured again because a scroll bar that came or went has changed the client area.
  GetClientRect(frame_, &client);
  // The content covers at least the client area: a client of 640 by 480 and controls reaching 800
  // by 300 give 800 by 480. Scrolling moves it to negative coordinates.
  const int width = std::max<int>(client.right, content_size_.cx), height = std::max<int>(client.bottom, content_size_.cy);
  MoveWindow(content_, -scroll_.x, -scroll_.y, width, height, TRUE);
}

void FormWindow::UpdateScrollBars() {
  // Scroll bars only where the client area is smaller than the controls; one
  // bar takes room from the other direction.
  RECT client;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // The second pass catches a bar that is needed only because of the other. With controls of 800
  // by 600, a client of 810 by 590 and bars 17 thick, the first pass adds just the vertical bar.
  // That leaves a width of 793, so the second adds the horizontal one.
  for (int pass = 0; pass < 2; ++pass) {
    GetClientRect(frame_, &client);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range includes its last value, so 800 pixels run from 0 to 799, and Windows hides the
    // bar once the page covers them all.
    si.nMax = content_size_.cx - 1;
    si.nPage = static_cast<UINT>(client.right);
    // Pulls the position back when the window grows: with 800 pixels of controls, a position of
    // 250 falls to 100 when the client width reaches 700.
    scroll_.x = std::clamp<LONG>(scroll_.x, 0, std::max<LONG>(0, content_size_.cx - client.right));
    si.nPos = scroll_.x;
    SetScrollInfo(frame_, SB_HORZ, &si, TRUE);
    si.nMax = content_size_.cy - 1;
    si.nPage = static_cast<UINT>(client.bottom);
    scroll_.y = std::clamp<LONG>(scroll_.y, 0, std::max<LONG>(0, content_size_.cy - client.bottom));
    si.nPos = scroll_.y;
    SetScrollInfo(frame_, SB_VERT, &si, TRUE);
  }
}

void FormWindow::Scroll(int bar, WPARAM wp) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(frame_, bar, &si);
  int pos = si.nPos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos has the full 32-bit position, whereas the message itself carries only 16 bits.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
  }
  // The furthest position leaves one full page in view: a maximum of 799 and a page of 500 give
  // 300. SB_BOTTOM relies on this, as it starts from nMax.
  pos = std::clamp(pos, 0, std::max(0, si.nMax + 1 - static_cast<int>(si.nPage)));
  (bar == SB_HORZ ? scroll_.x : scroll_.y) = pos;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(frame_, bar, &si, TRUE);
  Layout();
}

void FormWindow::ShowPopupMenu(TControl& control, POINT at, bool from_keyboard) {
  TPopupMenu* menu = control.PopupMenu;
  HWND hwnd = WidgetFor(control);
  if (!menu || !hwnd) return;
  if (from_keyboard) {  // the menu opens at the control's top left
    at = {4, 4};
    ClientToScreen(hwnd, &at);
  }
  HMENU popup = CreatePopupMenu();
  // Item ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed without a
  // choice. The index is recovered below by taking 1 off.
  for (size_t i = 0; i < menu->Items.size(); ++i)
    AppendMenuW(popup, MF_STRING | (menu->Items[i]->Enabled ? 0 : MF_GRAYED), i + 1,
                WideFromAnsi(menu->Items[i]->Caption).c_str());
  const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, frame_, nullptr);
  DestroyMenu(popup);
  if (chosen > 0) menu->Items[static_cast<size_t>(chosen - 1)]->Click();
}

void FormWindow::OnCommand(int id, int code, HWND child) {
  auto it = ids_.find(id);
  if (it == ids_.end()) return;
  TControl* control = it->second;
  if (auto* button = dynamic_cast<TButton*>(control)) {
    if (code == BN_CLICKED) button->Click();
  } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
    if (code != EN_CHANGE) return;
    const std::wstring typed = WindowText(child);
    const AnsiString text = SingleLine(WideFromAnsi(edit->Text()), typed);
    const std::wstring shown = WideFromAnsi(text);
    if (shown != typed) {
      // The field shows something the control will not keep, such as a character that became "?".
      // The selection is read before the text is replaced, since replacing it resets the caret.
      DWORD start = 0, end = 0;
      SendMessageW(child, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      edit->SetTextByUser(text);  // the peer shows it
      const DWORD caret = std::min<DWORD>(end, static_cast<DWORD>(shown.size()));
      SendMessageW(child, EM_SETSEL, caret, caret);
      return;
    }
    // When the peer writes to the field, Windows reports EN_CHANGE here too. Text equal to the
    // control's own stops that round.
    if (text != edit->Text()) edit->SetTextByUser(text);
  } else if (auto* memo = dynamic_cast<TUnicodeMemo*>(control)) {
    // A multi-line field sends no EN_CHANGE when its whole text is set by SetWindowTextW, so the
    // peer's update does not return here.
    if (code == EN_CHANGE) memo->SetTextByUser(Utf8FromWide(WindowText(child)));
  } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
    if (code == BN_CLICKED) check->SetCheckedByUser(!check->Checked());
  } else if (auto* radio = dynamic_cast<TRadioButton*>(control)) {
    if (code == BN_CLICKED) radio->SetCheckedByUser();
  } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
    if (code == CBN_SELCHANGE)
      combo->SetItemIndexByUser(static_cast<int>(SendMessageW(child, CB_GETCURSEL, 0, 0)));
  }
}

void FormWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  // The controls keep their place in the form's own units (the layout made
  // for the resolution at start); their windows and the font follow the
  // monitor the window is on now, as Windows suggests.
  const int start_dpi = ScreenPixelsPerInch();
  // Scaling starts from the form's own units and not from the present window sizes, so rounding
  // does not add up over several changes. From 96 to 144, 10 becomes 15.
  auto scale = [&](int v) { return MulDiv(v, dpi, start_dpi); };
  HFONT font = CreateFontW(-scale(font_pixel_height_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           WideFromAnsi(form_.Font.Name).c_str());
  int right = 0, bottom = 0;
  for (auto& [control, hwnd] : windows_) {
    const int left = scale(control->Left), top = scale(control->Top);
    // Both edges are scaled and the size is their difference, so neighbours still touch. From 96
    // to 120, a control at 5 with width 5 runs from 6 to 13 and is 7 wide, and one starting at 10
    // also starts at 13.
    const int width = scale(control->Left + control->Width) - left, height = scale(control->Top + control->Height) - top;
    MoveWindow(hwnd, left, top, width, height, TRUE);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Controls inside another control have positions relative to it, so only the form's direct
    // children count for the extent.
    if (control->Parent == &form_) right = std::max(right, left + width), bottom = std::max(bottom, top + height);
  }
  // The old font goes only after the windows have been given the new one, as they would otherwise
  // still draw with a deleted font.
  DeleteObject(font_);
  font_ = font;
  content_size_ = {right, bottom};
  SetWindowPos(frame_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

template <LRESULT (FormWindow::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  // Messages that come before WM_NCCREATE find no stored pointer and get default handling.
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->closed_) return DefWindowProcW(hwnd, message, wp, lp);
  return (self->*Handler)(hwnd, message, wp, lp);
}

LRESULT FormWindow::OnFrame(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_SIZE:
      if (content_) Layout();
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, wp);
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, wp);
      return 0;
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wp);
      std::vector<std::string> paths;
      // This index asks for the number of files instead of a name.
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Utf8FromWide(path));
      }
      // The paths are copies by now, so the drop handle can be released before the form's handler
      // runs.
      DragFinish(drop);
      if (!paths.empty()) form_.DropFiles(paths);
      return 0;
    }
    case WM_ACTIVATE:
      // The focus comes back to the control that had it, as in a dialog.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) saved_focus_ = focus;
      } else if (saved_focus_ && IsWindow(saved_focus_) && IsWindowEnabled(saved_focus_)) {
        // Returning here skips the default handling, which would give the focus to the frame
        // itself.
        SetFocus(saved_focus_);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (saved_focus_ && IsWindow(saved_focus_)) SetFocus(saved_focus_);
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case Win32UserInterface::kPostedCall: {
      // The message owns a heap-allocated function, and the unique_ptr frees it even if the call
      // throws. The sender must not delete it or post the same pointer twice.
      std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lp));
      (*call)();
      return 0;
    }
    case WM_SETCURSOR:
      // Busy: the wait cursor over every part of the window, controls too.
      if (ui_.Busy() && LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
        // A control's default handling asks its parents about the cursor first, and TRUE stops the
        // control from setting its own.
        return TRUE;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // Set first, so Closed() is already true inside `on_closed` and the messages that follow no
      // longer reach the handlers. A window without an owner also ends the message loop.
      closed_ = true;
      if (!owner_) PostQuitMessage(0);
      if (on_closed) on_closed();
      return 0;
  }
  return DefWindowProcW(hwnd, message, wp, lp);
}

LRESULT FormWindow::OnContent(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_MOUSEWHEEL: {
      // The wheel turns for the control under the pointer (the canvas),
      // wherever the focus is, as Windows 10 has it.
      POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      HWND under = WindowFromPoint(at);
      for (auto& [control, window] : windows_)
        if (window == under && dynamic_cast<const TImage*>(control)) return SendMessageW(under, message, wp, lp);
      break;
    }
    case WM_COMMAND:
      // `lp` is the control's window and is zero for menu and accelerator commands, which are
      // ignored here.
      if (lp) OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
      // The brush belongs to the system and must not be deleted. With the transparent text
      // background it lets the button face show behind the letters.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CONTEXTMENU: {
      // A right click on a control with a menu, or the menu key and
      // Shift+F10 wherever the focus is but in the text field, which keeps
      // its own edit menu.
      const bool from_keyboard = lp == static_cast<LPARAM>(-1);
      // Screen coordinates are signed, as a monitor left of the main one has negative ones: the
      // word 65526 means -10. For the keyboard this point is (-1, -1), and ShowPopupMenu replaces
      // it.
      POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (from_keyboard) {
        if (TControl* target = KeyboardMenuTarget(form_)) ShowPopupMenu(*target, at, true);
        return 0;
      }
      for (auto& [control, window] : windows_)
        if (control->PopupMenu && reinterpret_cast<HWND>(wp) == window) {
          // The map's keys are const pointers, but they were stored from the form's non-const
          // controls, so the cast only restores what was there.
          ShowPopupMenu(*const_cast<TControl*>(control), at, false);
          return 0;
        }
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wp, lp);
}

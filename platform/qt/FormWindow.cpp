#include "platform/qt/FormWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <functional>

#include "platform/controls/CallbackPeer.h"
#include "platform/controls/Choices.h"
#include "platform/controls/FormRules.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/SingleLineText.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TMenu.h"
#include "platform/controls/TMemo.h"
#include "platform/graphics/FontEngine.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/QtUserInterface.h"
#include "platform/qt/StayShown.h"

namespace {

// A push button that Return and keypad Enter press as Space does.
class ButtonWidget final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
      event->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// Typed or pasted text as the field holds it: one line, no control
// characters, and what code page 932 cannot hold as "?"; the widget shows
// the same text.
void ConnectEdit(TEdit& edit, QLineEdit* widget) {
  QObject::connect(widget, &QLineEdit::textChanged, widget, [&edit, widget](const QString& typed) {
    const QString before = FromAnsi(edit.Text());
    const SingleLineEdit kept = KeepSingleLine(before.toStdU16String(), typed.toStdU16String());
    const QString kept_text = QString::fromStdU16String(kept.text);
    AnsiString text = ToAnsi(kept_text);
    QString shown = FromAnsi(text);
    if (shown != typed) {
      QSignalBlocker block(widget);
      int cursor = kept_text != typed ? kept.cursor : widget->cursorPosition();
      widget->setText(shown);
      widget->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    edit.SetTextByUser(text);
  });
}

// A multi-line field whose edits pass through the control's rule; Tab moves
// on, as in the window's other fields.
QWidget* CreateUnicodeMemo(TUnicodeMemo& memo, QWidget* parent, CallbackPeer& peer) {
  auto* w = new QPlainTextEdit(QString::fromStdString(memo.Text()), parent);
  w->setTabChangesFocus(true);
  QObject::connect(w, &QPlainTextEdit::textChanged, w,
                   [&memo, w] { memo.SetTextByUser(w->toPlainText().toStdString()); });
  peer.on_text_changed = [&memo, w] {
    const QString text = QString::fromStdString(memo.Text());
    if (w->toPlainText() == text) return;  // the field's own edit: its cursor stays
    const int cursor = w->textCursor().position();
    QSignalBlocker block(w);
    w->setPlainText(text);
    QTextCursor moved = w->textCursor();
    moved.setPosition(std::min(cursor, static_cast<int>(text.size())));
    w->setTextCursor(moved);
  };
  return w;
}

// Opens `menu` at `global`; the chosen entry runs after the menu has closed.
void ShowPopupMenu(QWidget* anchor, TPopupMenu& menu, const QPoint& global) {
  QMenu popup(anchor);
  popup.setObjectName(QString::fromStdString(menu.Name));
  std::map<QAction*, TMenuItem*> items;
  for (TMenuItem* item : menu.Items) {
    QAction* action = popup.addAction(FromAnsi(item->Caption));
    action->setObjectName(QString::fromStdString(item->Name));
    action->setEnabled(item->Enabled);
    items[action] = item;
  }
  if (QAction* chosen = popup.exec(global); chosen && items.count(chosen)) items[chosen]->Click();
}

// A right click on the control opens its pop-up menu there.
void ConnectPopupMenu(QWidget* widget, TPopupMenu& menu) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                   [widget, &menu](const QPoint& at) { ShowPopupMenu(widget, menu, widget->mapToGlobal(at)); });
}

// A check box, radio button or drop-down list for a choice control, kept in
// step with it both ways; nullptr for any other control.
QWidget* CreateChoiceWidget(TControl& control, QWidget* parent, CallbackPeer& peer) {
  if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
    auto* w = new QCheckBox(FromAnsi(check->Caption), parent);
    w->setChecked(check->Checked());
    QObject::connect(w, &QCheckBox::clicked, w, [check](bool on) { check->SetCheckedByUser(on); });
    peer.on_state_changed = [check, w] {
      QSignalBlocker block(w);
      w->setChecked(check->Checked());
      w->setEnabled(check->Enabled);
    };
    return w;
  }
  if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
    auto* w = new QRadioButton(FromAnsi(radio->Caption), parent);
    w->setChecked(radio->Checked());
    QObject::connect(w, &QRadioButton::clicked, w, [radio] { radio->SetCheckedByUser(); });
    peer.on_state_changed = [radio, w] {
      QSignalBlocker block(w);
      w->setChecked(radio->Checked());
      w->setEnabled(radio->Enabled);
    };
    return w;
  }
  if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
    auto* w = new QComboBox(parent);
    for (const AnsiString& item : combo->Items) w->addItem(FromAnsi(item));
    w->setCurrentIndex(combo->ItemIndex());
    QObject::connect(w, &QComboBox::activated, w, [combo](int index) { combo->SetItemIndexByUser(index); });
    peer.on_state_changed = [combo, w] {
      QSignalBlocker block(w);
      w->setCurrentIndex(combo->ItemIndex());
      w->setEnabled(combo->Enabled);
    };
    return w;
  }
  return nullptr;
}

// The local files among what is dragged, in the file system's encoding.
std::vector<std::string> LocalFiles(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (!mime) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  return paths;
}

}  // namespace

FormWindow::FormWindow(TForm& form, QtUserInterface& ui, int font_pixel_height, QWidget* owner)
    // A dialog of its owner: a title and a close box, nothing to minimise or
    // maximise, kept over the owner by the window manager.
    : QWidget(owner, owner ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           : Qt::Window),
      form_(form), ui_(ui), scroll_(new QScrollArea(this)),
      content_(new QWidget) {
  setObjectName(QString::fromStdString(form.Name));
  setProperty("controlClass", "TForm");
  setWindowTitle(FromAnsi(form.Caption));
  // The face the font name stands for, by its own family name, and no
  // merging of other faces: the Japanese Gothic faces hold every character
  // the window shows, and looking for stand-ins costs more than the rest of
  // the start. The outlines are drawn as they are, as the canvas draws
  // them: the automatic hinter would first survey every character of the
  // large Japanese face, which alone costs a millisecond.
  QFont font(QString::fromStdString(ui.Fonts().FaceFamily(form.Font.Name)));
  font.setPixelSize(font_pixel_height);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferMatch | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferNoHinting);
  setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);  // no tab stop, and no arrow keys scrolling the content
  scroll_->setWidgetResizable(false);
  scroll_->setHorizontalScrollBarPolicy(form.AutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(form.AutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

  for (TControl* control : form.Controls()) {
    QWidget* parent = control->Parent == &form ? content_ : widgets_.at(control->Parent);
    CreateWidget(*control, parent);
  }
  const TPoint reach = form.ControlsExtent();
  content_->setFixedSize(reach.x, reach.y);
  scroll_->setWidget(content_);
  SetTabOrder();

  setAcceptDrops(static_cast<bool>(form.OnDropFiles));
  if (owner) new StayShown(this);
  if (owner && form.CenterOnOwner) {
    const QRect frame = owner->frameGeometry();
    const TPoint at = CentredOn(Rect(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1), form.Width, form.Height);
    form.Left = at.x;
    form.Top = at.y;
  }
  move(form.Left, form.Top);
  resize(form.Width, form.Height);
  ui_.RegisterWindow(form_, this);
}

FormWindow::~FormWindow() {
  ui_.UnregisterWindow(form_);
  for (TControl* control : form_.Controls()) control->Peer = nullptr;
}

QWidget* FormWindow::WidgetFor(const TControl& control) const {
  auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

QWidget* FormWindow::CreateWidget(TControl& control, QWidget* parent) {
  auto peer = std::make_unique<CallbackPeer>();
  QWidget* widget = nullptr;
  const char* kind = "TControl";
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    auto* w = new ButtonWidget(FromAnsi(button->Caption), parent);
    QObject::connect(w, &QPushButton::clicked, w, [button] { button->Click(); });
    widget = w;
    kind = "TButton";
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    auto* w = new QLineEdit(FromAnsi(edit->Text()), parent);
    ConnectEdit(*edit, w);
    peer->on_text_changed = [edit, w] {
      const QString text = FromAnsi(edit->Text());
      if (w->text() == text) return;  // the field's own edit: its cursor stays
      QSignalBlocker block(w);
      w->setText(text);
    };
    widget = w;
    kind = "TEdit";
  } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
    auto* w = new QLabel(FromAnsi(label->Caption), parent);
    w->setWordWrap(label->WordWrap);
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget = w;
    kind = "TLabel";
  } else if (auto* image = dynamic_cast<TImage*>(&control)) {
    auto* w = new ImageView(*image, parent);
    peer->on_invalidate = [w] { w->PictureChanged(); };
    widget = w;
    kind = "TImage";
  } else if (auto* memo = dynamic_cast<TUnicodeMemo*>(&control)) {
    widget = CreateUnicodeMemo(*memo, parent, *peer);
    kind = "TUnicodeMemo";
  } else if (dynamic_cast<TMemo*>(&control)) {
    widget = new QPlainTextEdit(parent);
    kind = "TMemo";
  } else if (auto* panel = dynamic_cast<TPanel*>(&control)) {
    auto* w = new QFrame(parent);
    w->setFrameStyle(QFrame::Panel | QFrame::Raised);
    w->setLineWidth(panel->BevelWidth);
    widget = w;
    kind = "TPanel";
  } else if ((widget = CreateChoiceWidget(control, parent, *peer))) {
    kind = "TChoice";
  } else {
    // A control this toolkit cannot show is a fault in the program, never
    // to be papered over with an empty place.
    throw std::logic_error("no Qt widget for control " + control.Name + " of an unknown kind");
  }
  widget->setObjectName(QString::fromStdString(control.Name));
  widget->setProperty("controlClass", kind);
  widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  widget->setVisible(control.Visible);
  widget->setEnabled(control.Enabled);
  if (!peer->on_state_changed)
    peer->on_state_changed = [widget, &control] {
      widget->setEnabled(control.Enabled);
      widget->setVisible(control.Visible);
    };
  if (!control.TabStop) widget->setFocusPolicy(Qt::NoFocus);
  if (control.PopupMenu) ConnectPopupMenu(widget, *control.PopupMenu);
  control.Peer = peer.get();
  peers_.push_back(std::move(peer));
  widgets_[&control] = widget;
  return widget;
}

void FormWindow::SetTabOrder() {
  const std::vector<TControl*> order = TabOrder(form_);
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(widgets_[order[i - 1]], widgets_[order[i]]);
  if (TControl* first = FirstFocus(form_)) first_focus_ = WidgetFor(*first);
}

bool FormWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      FitFrame();
      break;
    default:
      break;
  }
  return handled;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 asks for the focused control's menu, as the menu key does.
  if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    if (QWidget* focus = QApplication::focusWidget()) {
      event->accept();
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), focus->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(focus, &menu);
      return;
    }
  }
  // Return presses the default button, Esc the cancel one, wherever the focus is.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((enter || escape) && modifiers == Qt::NoModifier) {
    if (TButton* button = KeyButton(form_, escape)) {
      event->accept();
      button->Click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

// The menu key and Shift+F10 open the menu of the control that has one (the
// canvas), wherever the focus is; the text field keeps its own edit menu,
// as it takes the event before it comes here.
void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Keyboard) return QWidget::contextMenuEvent(event);
  if (TControl* target = KeyboardMenuTarget(form_))
    if (QWidget* widget = WidgetFor(*target)) {
      event->accept();
      ShowPopupMenu(widget, *target->PopupMenu, widget->mapToGlobal(QPoint(8, 8)));
    }
}

void FormWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (on_closed) on_closed();
}

void FormWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FormWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths = LocalFiles(event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  form_.DropFiles(paths);
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FitFrame();
  // The window manager may report its frame only after the window is mapped,
  // and not always with an event that reaches the window.
  for (int ms : {50, 200, 500, 1000, 2000}) QTimer::singleShot(ms, this, [this] { FitFrame(); });
  if (first_focus_) first_focus_->setFocus();
  form_.DoShow();
}

void FormWindow::FitFrame() {
  if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QRect outer = frameGeometry(), inner = geometry();
  const FrameExtents frame{inner.left() - outer.left(), outer.right() - inner.right(), inner.top() - outer.top(),
                           outer.bottom() - inner.bottom()};
  if (fitted_frame_ && *fitted_frame_ == frame) return;
  fitted_frame_ = frame;
  // The designed position and outer size include the frame.
  const TRect client = form_.ClientBounds(frame);
  if (parentWidget()) setFixedSize(client.Width(), client.Height());  // a dialog: no resizing
  setGeometry(client.Left, client.Top, client.Width(), client.Height());
}

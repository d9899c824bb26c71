#include "platform/qt/FormWindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/controls/TForm.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TMemo.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/QtUserInterface.h"

namespace {

class CallbackPeer final : public ControlPeer {
 public:
  std::function<void()> on_invalidate;
  std::function<void()> on_text_changed;
  void Invalidate() override {
    if (on_invalidate) on_invalidate();
  }
  void TextChanged() override {
    if (on_text_changed) on_text_changed();
  }
};

// Typed text as the field holds it: what code page 932 cannot hold becomes
// "?", and the widget shows that too.
void ConnectEdit(TEdit& edit, QLineEdit* widget) {
  QObject::connect(widget, &QLineEdit::textChanged, widget, [&edit, widget](const QString& typed) {
    AnsiString text = ToAnsi(typed);
    QString shown = FromAnsi(text);
    if (shown != typed) {
      QSignalBlocker block(widget);
      int cursor = widget->cursorPosition();
      widget->setText(shown);
      widget->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    edit.SetTextByUser(text);
  });
}

}  // namespace

FormWindow::FormWindow(TForm& form, QtUserInterface& ui, int font_pixel_height)
    : form_(form), ui_(ui), scroll_(new QScrollArea(this)), content_(new QWidget) {
  setObjectName(QString::fromStdString(form.Name));
  setProperty("controlClass", "TForm");
  setWindowTitle(FromAnsi(form.Caption));
  QFont font(FromAnsi(form.Font.Name));
  font.setPixelSize(font_pixel_height);
  font.setStyleStrategy(QFont::PreferMatch);
  setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  scroll_->setHorizontalScrollBarPolicy(form.AutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(form.AutoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

  int right = 0, bottom = 0;
  for (TControl* control : form.Controls()) {
    QWidget* parent = control->Parent == &form ? content_ : widgets_.at(control->Parent);
    CreateWidget(*control, parent);
    if (control->Parent == &form) {
      right = std::max(right, control->Left + control->Width);
      bottom = std::max(bottom, control->Top + control->Height);
    }
  }
  content_->setFixedSize(right, bottom);
  scroll_->setWidget(content_);
  SetTabOrder();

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
    auto* w = new QPushButton(FromAnsi(button->Caption), parent);
    QObject::connect(w, &QPushButton::clicked, w, [button] { button->Click(); });
    widget = w;
    kind = "TButton";
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    auto* w = new QLineEdit(FromAnsi(edit->Text()), parent);
    ConnectEdit(*edit, w);
    peer->on_text_changed = [edit, w] {
      QSignalBlocker block(w);
      w->setText(FromAnsi(edit->Text()));
    };
    widget = w;
    kind = "TEdit";
  } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
    widget = new QLabel(FromAnsi(label->Caption), parent);
    kind = "TLabel";
  } else if (auto* image = dynamic_cast<TImage*>(&control)) {
    auto* w = new ImageView(*image, parent);
    peer->on_invalidate = [w] { w->PictureChanged(); };
    widget = w;
    kind = "TImage";
  } else if (dynamic_cast<TMemo*>(&control)) {
    widget = new QPlainTextEdit(parent);
    kind = "TMemo";
  } else if (auto* panel = dynamic_cast<TPanel*>(&control)) {
    auto* w = new QFrame(parent);
    w->setFrameStyle(QFrame::Panel | QFrame::Raised);
    w->setLineWidth(panel->BevelWidth);
    widget = w;
    kind = "TPanel";
  } else {
    widget = new QWidget(parent);
  }
  widget->setObjectName(QString::fromStdString(control.Name));
  widget->setProperty("controlClass", kind);
  widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  widget->setVisible(control.Visible);
  if (!control.TabStop) widget->setFocusPolicy(Qt::NoFocus);
  control.Peer = peer.get();
  peers_.push_back(std::move(peer));
  widgets_[&control] = widget;
  return widget;
}

void FormWindow::SetTabOrder() {
  std::vector<TControl*> order;
  for (TControl* c : form_.Controls())
    if (c->TabStop && c->Visible) order.push_back(c);
  std::stable_sort(order.begin(), order.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(widgets_[order[i - 1]], widgets_[order[i]]);
  if (!order.empty()) first_focus_ = widgets_[order.front()];
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The outer size is designed with the frame included.
  QSize frame = frameGeometry().size() - geometry().size();
  if (!frame.isEmpty()) resize(form_.Width - frame.width(), form_.Height - frame.height());
  if (first_focus_) first_focus_->setFocus();
  form_.DoShow();
}

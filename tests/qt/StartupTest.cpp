// The real start-up path, RunApplication, on Qt's offscreen platform: the
// title from the program file's name (this program is "Tessarine.Startup"),
// the screen's resolution and the layout scaled for it, the window grown by
// the same factor so that every caption of it and of the settings window is
// whole, the icon, the scrolled window, the panel's bevel and the error box.
// Run at 96, 120, 144 and 192 dots per inch; EXPECT_DPI says which.
#include <QAbstractButton>
#include <QPushButton>
#include <QStyle>
#include <QComboBox>
#include <QLabel>
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/controls/Platform.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/RunApplication.h"
#include "platform/sysutils/Exceptions.h"
#include "ui/Unit1.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
}

template <typename T>
T* Find(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = top->objectName() == name ? qobject_cast<T*>(top) : top->findChild<T*>(name)) return w;
  return nullptr;
}

// Every caption in `window` is whole: each control is at least as wide as
// its text with what the style puts beside it (a button's margins, a check
// box's indicator), and as high as the text's ink.
void CheckCaptions(QWidget* window, const std::string& what) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    QString text;
    int beside = 0;
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      text = button->text();
      beside = 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    } else if (auto* choice = qobject_cast<QAbstractButton*>(w)) {
      text = choice->text();
      beside = choice->sizeHint().width() - w->fontMetrics().horizontalAdvance(text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      text = combo->currentText();
      beside = combo->sizeHint().width() - w->fontMetrics().horizontalAdvance(combo->itemText(0));
    }
    if (text.isEmpty()) continue;
    const int width = w->fontMetrics().horizontalAdvance(text) + beside;
    const int height = w->fontMetrics().tightBoundingRect(text).height();
    Check(width <= w->width() && height <= w->height(),
          what + ": \"" + text.toStdString() + "\" needs " + std::to_string(width) + " x " + std::to_string(height) +
              ", has " + std::to_string(w->width()) + " x " + std::to_string(w->height()));
  }
}

void InspectWindow(int dpi) {
  const int text_height = 12 * dpi / 96;
  auto scaled = [&](int v) { return (v * text_height + 6) / 12; };
  auto* window = Find<QWidget>("Form1");
  Check(window && window->windowTitle() == "Tessarine Ver.1.00", "window title");
  if (!window) return;
  Check(AnsiToUtf8(Application().Title) == "Tessarine", "application title: " + AnsiToUtf8(Application().Title));
  // The offscreen platform draws no frame: the client area is the window.
  // The client area grows with the controls; the frame around it stays.
  const QRect frame = window->frameGeometry(), client = window->geometry();
  const int frame_w = frame.width() - client.width(), frame_h = frame.height() - client.height();
  Check(frame.topLeft() == QPoint(195, 104) && client.size() == QSize(scaled(508 - frame_w), scaled(398 - frame_h)),
        "client area grown with the controls: " + std::to_string(client.width()) + "x" +
            std::to_string(client.height()) + " in a frame of " + std::to_string(frame_w) + "x" + std::to_string(frame_h));
  Check(window->font().pixelSize() == text_height, "window font scaled by the resolution");
  auto* canvas = Find<QWidget>("Image1");
  Check(canvas && canvas->size() == QSize(scaled(360), scaled(360)), "canvas scaled by the text height");
  auto* panel = Find<QFrame>("Panel1");
  Check(panel && panel->frameShadow() == QFrame::Raised && panel->lineWidth() == 1, "raised 1-pixel bevel");
  auto* scroll = window->findChild<QScrollArea*>();
  Check(scroll && scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
            scroll->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded,
        "scroll bars as needed");
  Check(scroll && !scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible(),
        "no scroll bars: everything in sight");
  CheckCaptions(window, "main window");
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  Check(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)), "the icon at 16 to 256 pixels");
}

// The settings window, opened from the canvas menu: fixed, over the main
// window, every caption whole; then closed.
void InspectSettings() {
  auto* settings = qobject_cast<QWidget*>(QApplication::activeModalWidget());
  Check(settings && settings->objectName() == "Form2", "the settings window");
  if (!settings) return;
  Check(settings->minimumSize() == settings->maximumSize(), "the settings window has a fixed size");
  CheckCaptions(settings, "settings window");
  settings->close();
}

// The error box a failing handler shows: the title, the error icon, the text
// with its full stop and one "OK" button.
void InspectErrorBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  Check(box != nullptr, "an error box");
  if (!box) return;
  Check(box->windowTitle() == "Tessarine", "error box title");
  Check(box->icon() == QMessageBox::Critical, "error box icon");
  Check(box->text() == "JPEG エラー #1.", "error box text");
  Check(box->buttons().size() == 1 && box->buttons().front()->text() == "OK", "one OK button");
  box->accept();
}

}  // namespace

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  const char* expect = std::getenv("EXPECT_DPI");
  const int dpi = expect ? std::atoi(expect) : 96;
  const int status = RunApplication(env, argc, argv, [dpi](const Env& window_env, int text_height) {
    Check(text_height == 12 * dpi / 96, "text height " + std::to_string(text_height));
    auto form = std::make_unique<TForm1>(window_env, text_height);
    TForm1* f = form.get();
    QTimer::singleShot(100, [f, dpi] {
      InspectWindow(dpi);
      QTimer::singleShot(100, [] { InspectSettings(); });
      f->MenuSettings.Click();
      QTimer::singleShot(100, [] { InspectErrorBox(); });
      f->Button4.OnClick = [] { throw EJPEG(1); };
      f->Button4.Click();
      f->Button3.Click();
    });
    return form;
  });
  Check(status == 0, "exit status " + std::to_string(status));
  if (failures == 0) std::puts("ok");
  return failures == 0 ? 0 : 1;
}

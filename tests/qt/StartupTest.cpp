// The real start-up path, RunApplication, on Qt's offscreen platform: the
// title from the program file's name (this program is "Tessarine.Startup"),
// the screen's resolution and the layout scaled for it, the icon, the
// scrolled window, the panel's bevel and the error box. Run at 96 and at 120
// dots per inch; EXPECT_DPI says which.
#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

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

void InspectWindow(int dpi) {
  const bool large = dpi == 120;
  auto* window = Find<QWidget>("Form1");
  Check(window && window->windowTitle() == "Tessarine Ver.1.00", "window title");
  if (!window) return;
  Check(AnsiToUtf8(Application().Title) == "Tessarine", "application title: " + AnsiToUtf8(Application().Title));
  Check(window->frameGeometry() == QRect(195, 104, 508, 398), "outer frame");
  Check(window->font().pixelSize() == (large ? 15 : 12), "window font scaled by the resolution");
  auto* canvas = Find<QWidget>("Image1");
  Check(canvas && canvas->size() == (large ? QSize(450, 450) : QSize(360, 360)), "canvas scaled by the text height");
  auto* panel = Find<QFrame>("Panel1");
  Check(panel && panel->frameShadow() == QFrame::Raised && panel->lineWidth() == 1, "raised 1-pixel bevel");
  auto* scroll = window->findChild<QScrollArea*>();
  Check(scroll && scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
            scroll->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded,
        "scroll bars as needed");
  Check(scroll && scroll->horizontalScrollBar()->isVisible() == large, "horizontal scroll bar only when it must");
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  Check(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)), "the icon at 16 to 256 pixels");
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
  const char* expect = std::getenv("EXPECT_DPI");
  const int dpi = expect ? std::atoi(expect) : 96;
  const int status = RunApplication(argc, argv, [dpi](int text_height) {
    Check(text_height == (dpi == 120 ? 15 : 12), "text height " + std::to_string(text_height));
    auto form = std::make_unique<TForm1>(text_height);
    TForm1* f = form.get();
    QTimer::singleShot(100, [f, dpi] {
      InspectWindow(dpi);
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

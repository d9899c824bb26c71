#include "platform/qt/QtUserInterface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include "platform/controls/Dialogs.h"
#include "platform/controls/TForm.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/StayShown.h"

QString FromAnsi(const AnsiString& text) { return QString::fromStdString(AnsiToUtf8(text)); }

AnsiString ToAnsi(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

namespace {

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// File names match the patterns without regard to case, as they do where
// the filters were written.
void MatchPatternsInAnyCase(QFileDialog& dialog) {
  if (auto* model = dialog.findChild<QFileSystemModel*>()) model->setFilter(model->filter() & ~QDir::CaseSensitive);
}

// Wide enough for the places and for the name, size, type and date columns.
void ReadableSize(QFileDialog& dialog) {
  dialog.resize(800, 480);
  if (auto* splitter = dialog.findChild<QSplitter*>("splitter")) splitter->setSizes({160, 620});
  if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
    QHeaderView* header = details->header();
    header->resizeSection(0, 260);
    header->resizeSection(1, 80);
    header->resizeSection(2, 90);
    header->setStretchLastSection(true);
  }
}

// Runs a file dialog: no default extension, no question before an existing
// file is chosen, the chosen file need not exist, and the last path chosen
// is shown again. The filters show their descriptions as they are written.
bool RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const AnsiString& filter, std::string& file_name) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(QtUserInterface::NameFilters(filter));
  MatchPatternsInAnyCase(dialog);
  ReadableSize(dialog);
  if (!file_name.empty()) {
    QFileInfo last(FromPath(file_name));
    dialog.setDirectory(last.absolutePath());
    dialog.selectFile(last.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  file_name = ToPath(dialog.selectedFiles().first());
  return true;
}

// A message box of the program's window (the window manager keeps it over it
// and gives it nothing to minimise or maximise); `centred` on the screen
// rather than over the window.
void RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const AnsiString& title, const AnsiString& text,
                   bool centred = false) {
  QMessageBox box(icon, FromAnsi(title), FromAnsi(text), QMessageBox::Ok, parent);
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  box.setWindowModality(Qt::ApplicationModal);
  StayShown stay(&box);
  box.setTextFormat(Qt::PlainText);
  QAbstractButton* ok = box.button(QMessageBox::Ok);
  ok->setText("OK");
  box.setDefaultButton(static_cast<QPushButton*>(ok));
  box.setEscapeButton(ok);
  if (centred) {
    box.adjustSize();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) box.move(screen->availableGeometry().center() - box.rect().center());
  }
  box.exec();
}

}  // namespace

void InstallJapaneseTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(translator);
  else
    delete translator;
}

QStringList QtUserInterface::NameFilters(const AnsiString& filter) {
  QStringList parts = FromAnsi(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << parts[i] + " (" + patterns + ")";
  }
  return filters;
}

QWidget* QtUserInterface::ActiveWindow() const {
  QWidget* active = QApplication::activeWindow();
  return active ? active : (windows_.empty() ? nullptr : windows_.begin()->second);
}

bool QtUserInterface::ExecuteSaveDialog(TSaveDialog& dialog) {
  return RunFileDialog(ActiveWindow(), QFileDialog::AcceptSave, dialog.Filter, dialog.FileName);
}

bool QtUserInterface::ExecuteOpenDialog(TOpenDialog& dialog) {
  return RunFileDialog(ActiveWindow(), QFileDialog::AcceptOpen, dialog.Filter, dialog.FileName);
}

void QtUserInterface::ShowMessage(const AnsiString& title, const AnsiString& text) {
  RunMessageBox(ActiveWindow(), QMessageBox::NoIcon, title, text, true);
}

void QtUserInterface::ShowErrorBox(const AnsiString& title, const AnsiString& text) {
  RunMessageBox(ActiveWindow(), QMessageBox::Critical, title, text);
}

void QtUserInterface::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor changes now, not once the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

namespace {

// While work elsewhere is waited for: the user's input to the program's
// windows is held back, Esc abandons the work, and so does closing a window,
// which then closes once the waiting is over.
class HoldInput final : public QObject {
 public:
  bool abandoned = false;
  QPointer<QWidget> closing;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) abandoned = true;
        return true;
      case QEvent::Close:
        if (auto* window = qobject_cast<QWidget*>(target); window && window->isWindow()) {
          abandoned = true;
          closing = window;
          event->ignore();
          return true;
        }
        return false;
      case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut:
      case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: case QEvent::ContextMenu: case QEvent::Drop: case QEvent::DragEnter:
      case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

bool QtUserInterface::WaitFor(const std::function<bool(int milliseconds)>& over) {
  HoldInput hold;
  qApp->installEventFilter(&hold);
  bool done = false;
  while (!hold.abandoned && !(done = over(10))) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  qApp->removeEventFilter(&hold);
  if (hold.closing) QMetaObject::invokeMethod(hold.closing.data(), "close", Qt::QueuedConnection);
  return done;
}

void QtUserInterface::Post(std::function<void()> call) { QTimer::singleShot(0, qApp, std::move(call)); }

void QtUserInterface::CloseForm(TForm& form) {
  if (auto it = windows_.find(&form); it != windows_.end()) it->second->close();
}

void QtUserInterface::ShowModal(TForm& form) {
  FormWindow window(form, *this, font_pixel_height_, ActiveWindow());
  window.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  window.on_closed = [&loop] { loop.quit(); };
  window.show();
  window.activateWindow();
  loop.exec();
}

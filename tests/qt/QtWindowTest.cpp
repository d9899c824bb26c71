// The Qt window on the offscreen platform: the controls as designed, tab
// order and keys, the canvas shown, typing and pasting, the dialogs, the
// canvas menu, framing by mouse, wheel and keys, dropping, the settings
// window, and a picture's load with its busy cursor and Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <functional>

#include "platform/controls/TApplication.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/graphics/formats/JpegEncoder.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/ImageView.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtUserInterface.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"
#include "tests/support/SwitchedFileSystem.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/Patience.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

namespace {

// Runs `act` on the next modal widget of type T once its own event loop
// runs (a timer fires only from inside that loop). A test that waits fails
// fast when what it waits for cannot come: another modal window (an error
// box) is reported and closed; and after the tests' patience the wait
// gives up.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  auto poll = std::make_shared<std::function<void()>>();
  const auto deadline = std::chrono::steady_clock::now() + Patience();
  *poll = [act, deadline, weak = std::weak_ptr<std::function<void()>>(poll)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* w = qobject_cast<T*>(modal); w && w->isVisible()) {
      QPointer<T> target(w);
      QTimer::singleShot(20, [act, target] {
        if (target) act(target);
      });
      return;
    }
    if (modal && modal->isVisible() && !qobject_cast<T*>(modal)) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ADD_FAILURE() << "another window came: " << (box ? box->text() : modal->windowTitle()).toStdString();
      modal->close();
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "no window came within " << Patience().count() << " s";
      return;
    }
    if (auto self = weak.lock()) QTimer::singleShot(10, [self] { (*self)(); });
  };
  QTimer::singleShot(10, [poll] { (*poll)(); });
}

// Types a path into the dialog's file name field and presses Enter.
void TypeFileName(QFileDialog* d, const std::string& path) {
  auto* field = d->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(field, nullptr);
  field->setText(QString::fromStdString(path));
  QTest::keyClick(field, Qt::Key_Return);
}

// The filter descriptions as the dialog's file type box shows them.
QStringList ShownFilters(QFileDialog* d) {
  QStringList shown;
  if (auto* box = d->findChild<QComboBox*>("fileTypeCombo"))
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  return shown;
}

// The names the dialog lists in its current folder, sorted.
QStringList ListedFiles(QFileDialog* d) {
  auto* view = d->findChild<QListView*>("listView");
  QStringList names;
  if (!view) return names;
  QAbstractItemModel* model = view->model();
  QModelIndex root = view->rootIndex();
  for (int row = 0; row < model->rowCount(root); ++row) names << model->index(row, 0, root).data().toString();
  names.sort();
  return names;
}

// Runs `then` with the files dialog `d` lists once it lists `count` or
// more (it reads its folder in the background), or with what it lists when
// the tests' patience runs out.
void WhenListed(QFileDialog* d, int count, std::function<void(QStringList)> then) {
  auto poll = std::make_shared<std::function<void()>>();
  const auto deadline = std::chrono::steady_clock::now() + Patience();
  *poll = [d, count, then, deadline, weak = std::weak_ptr<std::function<void()>>(poll)] {
    const QStringList listed = ListedFiles(d);
    if (listed.size() >= count || std::chrono::steady_clock::now() > deadline) return then(listed);
    if (auto self = weak.lock()) QTimer::singleShot(20, d, [self] { (*self)(); });
  };
  (*poll)();
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    Application().SetUserInterface(&ui);
    Application().Title = "tessarine";
    window = std::make_unique<FormWindow>(form, ui, 12);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }
  ~WindowTest() override {
    window.reset();
    Application().SetUserInterface(nullptr);
  }
  template <typename W>
  W* Widget(const TControl& c) {
    return qobject_cast<W*>(window->WidgetFor(c));
  }

  QtUserInterface ui{TestEnv().Fonts()};
  // The files the window reads and writes: the system's, or for a while a
  // test's own; and where its settings go: memory, or the toolkit's store.
  SwitchedFileSystem files{TestEnv().Files()};
  struct SwitchedSettings final : SettingsStore {
    MemorySettings memory;
    SettingsStore* to = &memory;
    std::string Read(const std::string& key, const std::string& fallback) override { return to->Read(key, fallback); }
    void Write(const std::string& key, const std::string& value) override { to->Write(key, value); }
  } settings;
  TForm1 form{TestEnv().WithFiles(files).WithSettings(settings)};
  std::unique_ptr<FormWindow> window;
};

}  // namespace

TEST_F(WindowTest, ControlsStandAsDesigned) {
  struct Row {
    const char* name;
    const char* cls;
    const char* parent;
    QRect geometry;
    const char* text;
    bool visible;
  } rows[] = {
      {"Label1", "TLabel", "", {368, 12, 66, 12}, "テキスト入力", true},
      {"Panel1", "TPanel", "", {0, 0, 362, 362}, "", true},
      {"Image1", "TImage", "Panel1", {1, 1, 360, 360}, "", true},
      {"Image2", "TImage", "Panel1", {164, 232, 90, 90}, "", false},
      {"Memo1", "TMemo", "Panel1", {160, 72, 185, 89}, "", false},
      {"Edit1", "TEdit", "", {368, 32, 121, 20}, "", true},
      {"Button4", "TButton", "", {368, 60, 121, 25}, "ﾌｧｲﾙから読み込み", true},
      {"Button1", "TButton", "", {368, 94, 121, 25}, "分　割　保　存", true},
      {"Button2", "TButton", "", {368, 128, 121, 25}, "画面をクリアする", true},
      {"Button3", "TButton", "", {368, 164, 121, 25}, "終　　了", true},
  };
  for (const Row& r : rows) {
    auto* w = window->findChild<QWidget*>(r.name);
    ASSERT_NE(w, nullptr) << r.name;
    EXPECT_EQ(w->property("controlClass").toString(), r.cls) << r.name;
    QWidget* parent = w->parentWidget();
    EXPECT_EQ(parent == window->Content() ? QString() : parent->objectName(), r.parent) << r.name;
    EXPECT_EQ(w->geometry(), r.geometry) << r.name;
    EXPECT_EQ(w->isVisibleTo(window.get()), r.visible) << r.name;
    QString text;
    if (auto* b = qobject_cast<QPushButton*>(w)) text = b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
    EXPECT_EQ(text.toStdString(), r.text) << r.name;
  }
  EXPECT_EQ(window->windowTitle(), "Tessarine Ver.1.00");
  EXPECT_EQ(window->frameGeometry(), QRect(195, 104, 508, 398));
  EXPECT_EQ(window->font().pixelSize(), 12);
  EXPECT_EQ(QFontInfo(window->font()).family(), "IPAPGothic");  // the face its font name stands for

  EXPECT_EQ(QApplication::focusWidget(), Widget<QLineEdit>(form.Edit1));
}

TEST_F(WindowTest, TabWalksTheFiveControlsRoundAndReturnOrEnterPressTheFocusedButton) {
  auto tab = [](Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    return QApplication::focusWidget()->objectName();
  };
  ASSERT_EQ(QApplication::focusWidget(), Widget<QLineEdit>(form.Edit1));
  std::vector<QString> forwards, backwards;
  for (int i = 0; i < 5; ++i) forwards.push_back(tab(Qt::NoModifier));
  for (int i = 0; i < 5; ++i) backwards.push_back(tab(Qt::ShiftModifier));
  EXPECT_EQ(forwards, (std::vector<QString>{"Button1", "Button2", "Button3", "Button4", "Edit1"}));
  EXPECT_EQ(backwards, (std::vector<QString>{"Button4", "Button3", "Button2", "Button1", "Edit1"}));

  int clicks = 0;
  form.Button2.OnClick = [&] { ++clicks; };
  auto* button = Widget<QPushButton>(form.Button2);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks, 3);
}

TEST_F(WindowTest, PastedLinesKeepTheFirstLineAndDropControlCharacters) {
  auto* edit = Widget<QLineEdit>(form.Edit1);
  edit->insert(QString::fromUtf8("夏"));
  edit->setCursorPosition(0);
  edit->insert(QString::fromUtf8("春\t\r\n冬"));
  EXPECT_EQ(AnsiToUtf8(form.Edit1.Text()), "春夏");
  EXPECT_EQ(edit->text().toStdString(), "春夏");
  EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(WindowTest, CanvasIsBlankAfterShowAndShownWithWholePixels) {
  ASSERT_NE(form.Image1.Picture().Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 360);
  auto* view = static_cast<ImageView*>(window->WidgetFor(form.Image1));
  auto bitmap = std::make_unique<TBitmap>(2, 2, clWhite);
  bitmap->SetPixel(1, 0, clBlack);
  bitmap->SetPixel(0, 1, clYellow);
  form.Image1.Picture().SetBitmap(std::move(bitmap));
  const QImage& shown = view->View();
  EXPECT_EQ(shown.size(), QSize(360, 360));
  EXPECT_EQ(shown.pixelColor(179, 0), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(180, 0), QColor(Qt::black));
  EXPECT_EQ(shown.pixelColor(0, 180), QColor(Qt::yellow));
  EXPECT_EQ(view->View().constBits(), shown.constBits());  // kept until the picture changes
  form.Image1.Picture().Clear();
  EXPECT_TRUE(view->View().isNull());
}

TEST_F(WindowTest, TypingRunsTheChangeEventAndUnheldCharactersBecomeQuestionMarks) {
  int changes = 0;
  form.Edit1.OnChange = [&] { ++changes; };
  auto* edit = Widget<QLineEdit>(form.Edit1);
  QTest::keyClicks(edit, "ab");
  EXPECT_EQ(changes, 2);
  edit->insert(QString::fromUtf8("表😀"));
  EXPECT_EQ(AnsiToUtf8(form.Edit1.Text()), "ab表?");
  EXPECT_EQ(edit->text().toStdString(), "ab表?");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(AnsiToUtf8(form.Edit1.Text()), "ab表");
  QInputMethodEvent commit;  // an input method committing Japanese text
  commit.setCommitString(QString::fromUtf8("夏"));
  QApplication::sendEvent(edit, &commit);
  EXPECT_EQ(AnsiToUtf8(form.Edit1.Text()), "ab表夏");
  form.Edit1.SetText(Ansi("春"));
  EXPECT_EQ(edit->text().toStdString(), "春");
  EXPECT_EQ(changes, 6);
}

TEST_F(WindowTest, ExportThroughTheSaveDialogAndTheRefusalMessage) {
  TempDir dir;
  // Cancel: nothing happens.
  WhenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
  QTest::mouseClick(Widget<QPushButton>(form.Button1), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  WhenModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "名前を付けて保存");
    EXPECT_EQ(ShownFilters(d), QStringList{"htmlファイル(*.htm,*.html)"});
    TypeFileName(d, dir / "quiz.htm");
  });
  QTest::mouseClick(Widget<QPushButton>(form.Button1), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(dir / "quiz/quiz.htm"));
  EXPECT_EQ(form.SaveDialog1.FileName, dir / "quiz.htm");

  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QString shown_text, shown_title;
    bool had_icon = true;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
      EXPECT_EQ(d->selectedFiles().value(0).toStdString(), dir / "quiz.htm");  // the last path again
      static_cast<QDialog*>(d)->accept();
      WhenModal<QMessageBox>([&, key](QMessageBox* box) {
        shown_text = box->text();
        shown_title = box->windowTitle();
        had_icon = box->icon() != QMessageBox::NoIcon;
        QTest::keyClick(box, key);
      });
    });
    QTest::mouseClick(Widget<QPushButton>(form.Button1), Qt::LeftButton);
    EXPECT_EQ(shown_text.toStdString(), "ファイル名を変更して保存してください");
    EXPECT_EQ(shown_title, "tessarine");
    EXPECT_FALSE(had_icon);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(WindowTest, AThrowingHandlerShowsTheErrorBoxAndTheWindowGoesOn) {
  int clicks = 0;
  form.Button4.OnClick = [&] {
    ++clicks;
    throw EJPEG(42);
  };
  for (int round = 1; round <= 2; ++round) {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      icon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(Widget<QPushButton>(form.Button4), Qt::LeftButton);
    EXPECT_EQ(clicks, round);
    EXPECT_EQ(text.toStdString(), "JPEG エラー #42.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(window->isVisible());
  }
}

TEST_F(WindowTest, ExitButtonAndCloseBoxEndTheLoopWithStatusZero) {
  QTimer::singleShot(0, [&] { QTest::mouseClick(Widget<QPushButton>(form.Button3), Qt::LeftButton); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(window->isVisible());

  window->show();
  QTimer::singleShot(0, [&] { window->close(); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, OpenDialogShowsItsFiltersAsWrittenAndMatchesExtensionsInAnyCase) {
  TempDir dir;
  for (const char* name : {"a.JPG", "b.jpg", "c.Bmp", "d.png", "e.txt", "f.jpeg", "g.WEBP"}) std::ofstream(dir / name) << "x";
  form.OpenDialog1.FileName = dir / "b.jpg";
  QStringList shown, first, second;
  QString title;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    shown = ShownFilters(d);
    WhenListed(d, 3, [&, d](QStringList listed) {
      first = listed;
      auto* box = d->findChild<QComboBox*>("fileTypeCombo");
      box->setCurrentIndex(1);
      emit box->activated(1);  // the second entry, chosen from the list
      WhenListed(d, 6, [&, d](QStringList listed) {
        second = listed;
        d->reject();
      });
    });
  });
  QTest::mouseClick(Widget<QPushButton>(form.Button4), Qt::LeftButton);
  EXPECT_EQ(title, "開く");
  EXPECT_EQ(shown, (QStringList{"画像ﾌｧｲﾙ(*.jpg;*.bmp)", "すべての画像ﾌｧｲﾙ(*.jpg;*.jpeg;*.bmp;*.png;*.webp)"}));
  EXPECT_EQ(first, (QStringList{"a.JPG", "b.jpg", "c.Bmp"}));
  EXPECT_EQ(second, (QStringList{"a.JPG", "b.jpg", "c.Bmp", "d.png", "f.jpeg", "g.WEBP"}));
}

TEST_F(WindowTest, TheCanvasMenuFitsThePictureToTheFrame) {
  QWidget* canvas = window->WidgetFor(form.Image1);
  // The entries as the menu shows them; the menu closes without a choice.
  auto entries = [&] {
    QStringList shown;
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions()) shown << a->text() + (a->isEnabled() ? "" : " (disabled)");
      menu->close();
    });
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(100, 100), canvas->mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(canvas, &right_click);
    return shown;
  };
  // On the blank canvas there is nothing to fit.
  EXPECT_EQ(entries(), (QStringList{"画像を枠に合わせる(&F) (disabled)", "パズルの設定(&S)…"}));
  TempDir dir;
  std::ofstream(dir / "wide.bmp", std::ios::binary) << MakeBmp({40, 720, 480, 24, 0, {}, {}, std::string(720 * 480 * 3, '\x40')});
  form.LoadPictureFile(dir / "wide.bmp");
  EXPECT_EQ(entries(), (QStringList{"画像を枠に合わせる(&F)", "パズルの設定(&S)…"}));
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(100, 100), canvas->mapToGlobal(QPoint(100, 100)));
  QApplication::sendEvent(canvas, &right_click);
  ASSERT_NE(form.Image1.Picture().Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 360);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Height(), 360);
}

// Fitted, the picture moves under the frame with the mouse, the wheel and
// the keys over the canvas; a click there gives the canvas the keys. Before
// it is fitted, a click leaves the focus where it was.
TEST_F(WindowTest, AFittedPictureIsMovedByTheMouseTheWheelAndTheKeys) {
  TempDir dir;
  std::ofstream(dir / "wide.bmp", std::ios::binary) << MakeBmp({40, 2000, 1500, 24, 0, {}, {}, std::string(2000 * 1500 * 3, '\x40')});
  form.LoadPictureFile(dir / "wide.bmp");
  QWidget* canvas = window->WidgetFor(form.Image1);
  Widget<QLineEdit>(form.Edit1)->setFocus();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(QApplication::focusWidget(), Widget<QLineEdit>(form.Edit1));
  form.MenuFit.Click();
  ASSERT_EQ(form.Document.Framing()->Square(), (SquareFrame{250, 0, 1500}));
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 100));
  QTest::mouseMove(canvas, QPoint(176, 100));
  QMouseEvent moved(QEvent::MouseMove, QPointF(176, 100), canvas->mapToGlobal(QPointF(176, 100)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &moved);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(176, 100));
  EXPECT_EQ(form.Document.Framing()->Square(), (SquareFrame{350, 0, 1500}));  // 24 pixels of 1500 / 360
  EXPECT_EQ(QApplication::focusWidget(), canvas);
  QTest::keyClick(canvas, Qt::Key_Right);
  EXPECT_EQ(form.Document.Framing()->Square(), (SquareFrame{275, 0, 1500}));
  QWheelEvent wheel(QPointF(180, 180), canvas->mapToGlobal(QPointF(180, 180)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_EQ(form.Document.Framing()->Square().size, 1440);  // no closer than the board's pixels
  QTest::keyClick(canvas, Qt::Key_Minus);
  EXPECT_EQ(form.Document.Framing()->Square().size, 1500);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 360);
}

TEST_F(WindowTest, APictureDroppedOntoTheWindowLoads) {
  TempDir dir;
  {
    TBitmap picture(30, 20, RGBColor(10, 20, 30));
    std::ofstream(dir / "photo.JPEG", std::ios::binary) << EncodeJpeg(picture);
  }
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / "photo.JPEG"))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  ASSERT_NE(form.Image1.Picture().Bitmap(), nullptr);
  EXPECT_EQ(form.Image1.Picture().Bitmap()->Width(), 30);

  QMimeData text;
  text.setText("just text");
  QDragEnterEvent not_files(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  not_files.setAccepted(false);
  QApplication::sendEvent(window.get(), &not_files);
  EXPECT_FALSE(not_files.isAccepted());
}

TEST_F(WindowTest, TheSettingsWindowOpensFromTheCanvasMenuAndItsChoiceIsKept) {
  QtSettingsStore store;
  settings.to = &store;
  QStringList entries;
  QString title;
  bool grid_was_enabled = true;
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) entries << a->text();
    WhenModal<QWidget>([&](QWidget* window) {
      title = window->windowTitle();
      auto* grid = window->findChild<QComboBox*>("ComboGrid");
      grid_was_enabled = grid->isEnabled();
      QTest::mouseClick(window->findChild<QRadioButton*>("RadioModern"), Qt::LeftButton);
      EXPECT_TRUE(grid->isEnabled());
      grid->setCurrentIndex(0);
      emit grid->activated(0);  // 3 x 3, as a choice from the list
      window->findChild<QCheckBox*>("CheckNumbers")->click();
      // The message field: Return breaks the line there, Tab goes on to OK,
      // and what is typed past its rule's 200 characters is not kept.
      auto* message = window->findChild<QPlainTextEdit*>("MemoMessage");
      ASSERT_NE(message, nullptr);
      EXPECT_TRUE(message->isEnabled());
      message->setFocus();
      QTest::keyClicks(message, "Happy");
      QTest::keyClick(message, Qt::Key_Return);
      QTest::keyClicks(message, "birthday");
      EXPECT_TRUE(window->isVisible());
      message->insertPlainText(QString(300, QLatin1Char('!')));
      EXPECT_EQ(message->toPlainText(), "Happy\nbirthday" + QString(186, QLatin1Char('!')));
      QTest::keyClick(message, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), "ButtonOK");
      QTest::keyClick(window, Qt::Key_Return);  // the default button
    });
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QWidget* canvas = window->WidgetFor(form.Image1);
  QContextMenuEvent right_click(QContextMenuEvent::Keyboard, QPoint(10, 10), canvas->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(canvas, &right_click);
  EXPECT_EQ(entries, (QStringList{"画像を枠に合わせる(&F)", "パズルの設定(&S)…"}));
  EXPECT_EQ(title, "パズルの設定");
  EXPECT_FALSE(grid_was_enabled);
  EXPECT_EQ(form.Document.Options, (PuzzleOptions{PageKind::kModern, 3, true, false, "Happy\nbirthday" + std::string(186, '!')}));
  QSettings saved(QStringLiteral("Tessarine"), QStringLiteral("tessarine"));
  EXPECT_EQ(saved.value("puzzle/page").toString(), "modern");
  EXPECT_EQ(saved.value("puzzle/grid").toString(), "3");
  saved.clear();
  settings.to = &settings.memory;
}

// A FIFO (or a device) where the settings file belongs must not keep the
// program waiting: the defaults hold and nothing is written there.
TEST(UserSettings, SomethingOtherThanAFileAtTheirPlaceGivesTheDefaults) {
  const std::string folder = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/Tessarine";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/tessarine.conf";
  std::filesystem::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  {
    Deadline limit("the settings opened with a FIFO where their file belongs");
    std::unique_ptr<SettingsStore> store = OpenUserSettings();
    EXPECT_EQ(store->Read("puzzle/page", "classic"), "classic");
    store->Write("puzzle/page", "modern");
    EXPECT_EQ(LoadPuzzleOptions(*store).page, PageKind::kModern);  // for this run only
  }
  std::filesystem::remove(file);
  EXPECT_EQ(OpenUserSettings()->Read("puzzle/page", "classic"), "classic");
}

// The canvas menu from the keyboard: the menu key (or Shift+F10) wherever
// the focus is but the text field, whose own edit menu stays.
TEST_F(WindowTest, TheKeyboardOpensTheCanvasMenuButTheFieldKeepsItsOwn) {
  QString opened;
  bool settings_opened = false;
  auto press_menu_key = [&](QWidget* focus) {
    opened.clear();
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      opened = menu->objectName();
      if (opened != "PopupMenu1") {
        menu->close();
        return;
      }
      // パズルの設定… with the keyboard alone (画像を枠に合わせる is greyed).
      WhenModal<QWidget>([&](QWidget* w) {
        settings_opened = w->objectName() == "Form2";
        QTest::keyClick(w, Qt::Key_Escape);
      });
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    focus->setFocus();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4), focus->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(focus, &key);
  };
  press_menu_key(Widget<QPushButton>(form.Button1));
  EXPECT_EQ(opened, "PopupMenu1");
  EXPECT_TRUE(settings_opened);
  press_menu_key(Widget<QLineEdit>(form.Edit1));
  EXPECT_NE(opened, "PopupMenu1");
}

// The settings window opens with the focus on the page kind chosen, so
// Space does not change it unasked.
TEST_F(WindowTest, TheSettingsWindowFocusesTheCheckedChoice) {
  for (PageKind page : {PageKind::kClassic, PageKind::kModern}) {
    form.Document.Options.page = page;
    QString focused;
    WhenModal<QWidget>([&](QWidget* w) {
      if (QWidget* f = QApplication::focusWidget()) focused = f->objectName();
      w->close();
    });
    form.MenuSettings.Click();
    EXPECT_EQ(focused, page == PageKind::kModern ? "RadioModern" : "RadioClassic");
  }
}

// A file system that notes the cursor when a picture is read.
class CursorWatch final : public FileSystem {
 public:
  Qt::CursorShape shape = Qt::ArrowCursor;
  FileError CreateDir(const std::string& path) override { return TestEnv().Files().CreateDir(path); }
  bool RemoveFile(const std::string& path) override { return TestEnv().Files().RemoveFile(path); }
  bool RemoveDir(const std::string& path) override { return TestEnv().Files().RemoveDir(path); }
  void WriteNewFile(const std::string& path, std::string_view bytes) override {
    TestEnv().Files().WriteNewFile(path, bytes);
  }
  bool Exists(const std::string& path) override { return TestEnv().Files().Exists(path); }
  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override {
    shape = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    return TestEnv().Files().ReadFileInto(path, max_bytes, place);
  }
};

TEST_F(WindowTest, TheBusyCursorShowsWhileAPictureLoads) {
  TempDir dir;
  std::ofstream(dir / "photo.bmp", std::ios::binary) << MakeBmp({40, 64, 48, 24, 0, {}, {}, std::string(64 * 48 * 3, 'a')});
  CursorWatch watch;
  SwitchedFileSystem::ScopedSwitch use(files, watch);
  ui.SetBusy(false);  // (no cursor set before)
  form.LoadPictureFile(dir / "photo.bmp");
  EXPECT_EQ(watch.shape, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A picture decoded in its child for a second and more: the window goes on
// painting meanwhile, clicks do nothing, and Esc abandons the load at once,
// the canvas as it was and nothing said.
TEST_F(WindowTest, WhileAPictureLoadsTheWindowPaintsAndEscAbandonsIt) {
  TempDir dir;
  std::ofstream(dir / "slow.jpg", std::ios::binary) << ArithmeticRepeatedScans(2000, 2000, 20);
  form.Edit1.SetTextByUser("A");
  const auto canvas = CanvasBytes(form.Image1);
  QWidget* view = window->WidgetFor(form.Image1);
  int paints = 0;
  struct CountPaints : QObject {
    int& count;
    explicit CountPaints(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count;
      return false;
    }
  } counter(paints);
  view->installEventFilter(&counter);
  int clicks = 0;
  bool clicked = false, boxed = false;
  form.Button2.OnClick = [&] { ++clicks; };
  QObject timers;  // the timers go with the test
  // The child is stopped as soon as it is there, and the clock's limit is
  // out of reach: only Esc can end this load, however busy the machine.
  const DecodeLimits saved = TestEnv().Pictures().Limits();
  TestEnv().Pictures().SetLimits({3600, saved.memory_bytes, 3600});
  pid_t child = 0;
  // While the picture loads: the canvas is asked to paint until it has
  // painted twice, a click is made, then Esc.
  bool escaped = false;
  QTimer* steps = new QTimer(&timers);
  QObject::connect(steps, &QTimer::timeout, [&] {
    if (!child) {
      if (const std::vector<pid_t> found = DecodingChildren(getpid()); !found.empty()) {
        child = found.front();
        ::kill(child, SIGSTOP);
      }
    } else if (paints < 2) {
      view->update();
    } else if (clicks == 0 && !std::exchange(clicked, true)) {
      QTest::mouseClick(Widget<QPushButton>(form.Button2), Qt::LeftButton);
    } else {
      steps->stop();
      escaped = true;
      QTest::keyClick(window.get(), Qt::Key_Escape);
    }
  });
  steps->start(50);
  // Had Esc done nothing, the test ends the child itself, after long enough
  // for any machine, and fails.
  bool ended_by_test = false;
  QTimer::singleShot(120000, &timers, [&] {
    if (child) ended_by_test = true, ::kill(child, SIGKILL);
  });
  QTimer::singleShot(10000, &timers, [&] {  // a message, had there been one
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxed = true, box->done(0);
  });
  Application().Dispatch([&] { form.LoadPictureFile(dir / "slow.jpg"); });  // as a handler runs it
  TestEnv().Pictures().SetLimits(saved);
  view->removeEventFilter(&counter);
  ASSERT_NE(child, 0) << "no decoding child was seen";
  EXPECT_TRUE(escaped);
  EXPECT_FALSE(ended_by_test) << "Esc did not end the load";
  EXPECT_TRUE(Eventually([&] { return Ended(child); })) << "the abandoned child is still there";
  EXPECT_GE(paints, 2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(CanvasBytes(form.Image1), canvas);
  EXPECT_FALSE(boxed);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

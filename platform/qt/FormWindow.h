#pragma once
// A form realised as a top-level Qt window: every control becomes a widget at
// its own position and size inside a scrolled area, so the window may grow
// or shrink while the controls keep their place. User events reach the
// controls (and through them the application's dispatcher); the controls'
// changes reach the widgets through peers.
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls/TForm.h"

class TControl;
class ControlPeer;
class QScrollArea;
class QtUserInterface;

// The window's outer frame is placed and sized as the form designs it, with
// whatever frame the window manager draws (and reports, even late) inside.
class FormWindow final : public QWidget {
 public:
  // With an owner the window is a dialog over it.
  FormWindow(TForm& form, QtUserInterface& ui, int font_pixel_height, QWidget* owner = nullptr);
  ~FormWindow() override;

  QWidget* WidgetFor(const TControl& control) const;
  QWidget* Content() const { return content_; }
  std::function<void()> on_closed;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* CreateWidget(TControl& control, QWidget* parent);
  void SetTabOrder();
  void FitFrame();

  TForm& form_;
  QtUserInterface& ui_;
  QScrollArea* scroll_;
  QWidget* content_;
  std::map<const TControl*, QWidget*> widgets_;
  std::vector<std::unique_ptr<ControlPeer>> peers_;
  QWidget* first_focus_ = nullptr;
  bool shown_ = false;
  std::optional<FrameExtents> fitted_frame_;
};

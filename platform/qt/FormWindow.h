#pragma once
// A form realised as a top-level Qt window: every control becomes a widget at
// its own position and size inside a scrolled area, so the window may grow
// or shrink while the controls keep their place. User events reach the
// controls (and through them the application's dispatcher); the controls'
// changes reach the widgets through peers.
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

class TForm;
class TControl;
class ControlPeer;
class QScrollArea;
class QtUserInterface;

class FormWindow final : public QWidget {
 public:
  FormWindow(TForm& form, QtUserInterface& ui, int font_pixel_height);
  ~FormWindow() override;

  QWidget* WidgetFor(const TControl& control) const;
  QWidget* Content() const { return content_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* CreateWidget(TControl& control, QWidget* parent);
  void SetTabOrder();

  TForm& form_;
  QtUserInterface& ui_;
  QScrollArea* scroll_;
  QWidget* content_;
  std::map<const TControl*, QWidget*> widgets_;
  std::vector<std::unique_ptr<ControlPeer>> peers_;
  QWidget* first_focus_ = nullptr;
  bool shown_ = false;
};

#pragma once

#include <QWidget>

#include <functional>

namespace orv {

// The sign-up card's window: a frameless tool window above others that may take the keyboard
// focus (so the card's fields take typing) but is never the main window. It keeps any frame it
// is given, the menu bar and the notch area included. Escape runs `onCancel` when there is one
// and is never passed on.
class SignupCardPanel : public QWidget {
  Q_OBJECT
public:
  explicit SignupCardPanel(QWidget* parent = nullptr);

  std::function<void()> onCancel;

  // Places the window at `frame` (global, top-down) as given.
  void setFrame(const QRect& frame);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orv

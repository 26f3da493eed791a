#pragma once

#include "app/design/views/DesktopShellButtonStyle.h"

#include <QAbstractButton>
#include <QColor>
#include <functional>

class QBoxLayout;

namespace orv {

// A button of the shell drawn with `DesktopShellButtonStyle`: its label is whatever widgets the
// user puts in `content()`. A click, or Space or Return while it has keyboard focus, runs the
// action; the key press goes no further.
class ShellButtonBody : public QAbstractButton {
  Q_OBJECT
public:
  explicit ShellButtonBody(DesktopShellButtonStyle style, QWidget* parent = nullptr);

  QBoxLayout* content() const { return content_; }
  const DesktopShellButtonStyle& style() const { return style_; }
  void setSelected(bool selected);
  // A fill of the label's own behind the label (the accent of a call-to-action button).
  void setLabelFill(std::function<QColor()> fill, double cornerRadius);
  bool isDrawnPressed() const { return isDown(); }
  // Focused from the keyboard (Tab, a shortcut or the program), so the focus ring shows.
  bool showsFocusRing() const { return hasFocus() && keyboardFocus_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  class FocusRing;
  void updateOpacity();

  DesktopShellButtonStyle style_;
  QBoxLayout* content_;
  FocusRing* ring_;
  std::function<QColor()> labelFill_;
  double labelFillRadius_ = 0;
  bool keyboardFocus_ = false;
};

} // namespace orv

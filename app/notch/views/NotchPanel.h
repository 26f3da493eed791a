#pragma once

#include "app/dictation/take/views/TransparentPanel.h"

namespace orv {

// The window the pill hangs in: an override-redirect panel (the window manager neither moves
// nor focuses it) on top of everything, never focused, taking clicks only inside the
// interactive rectangle of its content. The first click on the pill acts at once, and the
// panel cannot be dragged.
class NotchPanel : public TransparentPanel {
  Q_OBJECT
public:
  explicit NotchPanel(QWidget* parent = nullptr);

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

} // namespace orv

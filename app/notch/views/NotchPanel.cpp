#include "app/notch/views/NotchPanel.h"

#include <QMouseEvent>

namespace orv {

NotchPanel::NotchPanel(QWidget* parent) : TransparentPanel(parent) {
  setWindowFlags(windowFlags() | Qt::X11BypassWindowManagerHint);
}

void NotchPanel::mousePressEvent(QMouseEvent* event) {
  event->accept(); // no drag: the pill stays on the notch
}

} // namespace orv

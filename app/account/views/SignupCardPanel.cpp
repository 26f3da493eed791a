#include "app/account/views/SignupCardPanel.h"

#include <QKeyEvent>

namespace orv {

SignupCardPanel::SignupCardPanel(QWidget* parent) : QWidget(parent) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);
}

void SignupCardPanel::setFrame(const QRect& frame) {
  // Qt places a frameless window where it is told; nothing here moves it onto a screen.
  setGeometry(frame);
}

void SignupCardPanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape)
    return QWidget::keyPressEvent(event);
  event->accept();
  if (onCancel)
    onCancel();
}

} // namespace orv

/*
 * Runs a single-shot timer that input seen by an application-wide event filter keeps restarting;
 * when it runs out, the flash time is set to zero until the next input.
 */
#include "app/shell/views/CaretBlinkTimeout.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

namespace orv {

CaretBlinkTimeout::CaretBlinkTimeout(int timeoutMs, QObject* parent)
    : QObject(parent), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
  idle_.setSingleShot(true);
  idle_.setInterval(timeoutMs);
  connect(&idle_, &QTimer::timeout, this, [this] { stopBlinking(); });
  qApp->installEventFilter(this);
  idle_.start();
}

CaretBlinkTimeout::~CaretBlinkTimeout() {
  qApp->removeEventFilter(this);
  if (stopped_)
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

void CaretBlinkTimeout::stopBlinking() {
  // A desktop flash time of zero or less means the caret does not blink anyway, so there is
  // nothing to stop or to restore.
  if (stopped_ || flashTime_ <= 0)
    return;
  stopped_ = true;
  // A flash time of zero keeps the caret shown without a timer; the fields follow the change.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
}

bool CaretBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::MouseButtonPress:
  case QEvent::InputMethod:
  case QEvent::FocusIn:
    if (stopped_) {
      stopped_ = false;
      QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
    }
    idle_.start();
    break;
  default:
    break;
  }
  // The base class answers false, so the filter only watches and the event still reaches its
  // receiver.
  return QObject::eventFilter(watched, event);
}

} // namespace orv

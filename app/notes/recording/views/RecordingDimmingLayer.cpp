/*
 * Fills its whole area with translucent black and turns a press of any mouse button into a call of
 * the given callback, if there is one.
 */
#include "app/notes/recording/views/RecordingDimmingLayer.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv {

RecordingDimmingLayer::RecordingDimmingLayer(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {}

void RecordingDimmingLayer::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128));
}

void RecordingDimmingLayer::mousePressEvent(QMouseEvent* event) {
  // Accepting the press keeps it from travelling on to the parent widget.
  event->accept();
  if (onClick_)
    onClick_();
}

} // namespace orv

#include "app/settings/views/CenteredPillTrack.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

namespace orv {

CenteredPillTrack::CenteredPillTrack(int height, Qt::Alignment alignment, QWidget* content,
                                     QWidget* parent)
    : QScrollArea(parent), content_(content) {
  setFixedHeight(height);
  setFocusPolicy(Qt::NoFocus); // the segments inside are the stops
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The frame is as wide as the strip or the content, whichever is wider: the content keeps its
  // own width and the alignment places it inside the frame.
  auto* frame = new QWidget;
  frame->setAutoFillBackground(false);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSizeConstraint(QLayout::SetMinimumSize);
  content_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  row->addWidget(content_, 0, alignment | Qt::AlignVCenter);
  setWidget(frame);
  viewport()->setAutoFillBackground(false);
}

void CenteredPillTrack::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = horizontalScrollBar();
  const QPoint delta = event->angleDelta();
  const int steps = delta.x() != 0 ? delta.x() : delta.y();
  if (bar->maximum() <= 0 || steps == 0)
    return QScrollArea::wheelEvent(event);
  bar->setValue(bar->value() - steps * bar->singleStep() / 40);
  event->accept();
}

void CenteredPillTrack::setContentAlignment(Qt::Alignment alignment) {
  widget()->layout()->setAlignment(content_, alignment | Qt::AlignVCenter);
}

} // namespace orv

/*
 * Holds one notch view and keeps it the size of the window; the root takes the focus itself and
 * hands key presses down.
 */
#include "app/meetings/prompt/views/MeetingPromptRoot.h"

#include "app/meetings/prompt/views/MeetingNotchView.h"

#include <QKeyEvent>

namespace orv {

MeetingPromptRoot::MeetingPromptRoot(MeetingPromptModel& model,
                                     MeetingPromptPanel::RootCallbacks callbacks, Clock& clock,
                                     QWidget* parent)
    : QWidget(parent), notch_(new MeetingNotchView(model, std::move(callbacks), clock, this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::ClickFocus);
}

void MeetingPromptRoot::resizeEvent(QResizeEvent*) {
  notch_->setGeometry(rect());
}

void MeetingPromptRoot::keyPressEvent(QKeyEvent* event) {
  // A key that no card button answers falls back to QWidget's own handling, so it is not swallowed
  // here.
  if (!notch_->handleKey(event->key()))
    QWidget::keyPressEvent(event);
}

} // namespace orv

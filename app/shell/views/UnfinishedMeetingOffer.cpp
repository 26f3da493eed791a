/*
 * Asks in a single alert about all the meetings passed in, then, on agreement, hands them one by
 * one to the `finish` callback. offer() shows the alert, whose finished signal fills the queue;
 * finishNext() pops one recording and passes along a continuation that calls finishNext() again,
 * so a note is started only when the one before reports done.
 */
#include "app/shell/views/UnfinishedMeetingOffer.h"

#include "app/design/views/DesignAlert.h"
#include "app/meetings/hotkeys/MeetingHandoff.h"

#include <QAbstractButton>

namespace orv {

UnfinishedMeetingOffer::UnfinishedMeetingOffer(QWidget& window, Finish finish, QObject* parent)
    : QObject(parent), window_(&window), finish_(std::move(finish)) {}

QString UnfinishedMeetingOffer::titleFor(size_t count) {
  return count == 1 ? QString("A meeting was not saved")
                    : QString("%1 meetings were not saved").arg(count);
}

QString UnfinishedMeetingOffer::messageFor(size_t count) {
  const QString folder = QString::fromStdString(MeetingHandoff::meetingsFolderText);
  return (count == 1 ? QString("Orvindle quit before the meeting's note was made. Its audio is "
                               "kept in %1. Make the note now?")
                     : QString("Orvindle quit before the notes of these meetings were made. "
                               "Their audio is kept in %1. Make the notes now?"))
      .arg(folder);
}

bool UnfinishedMeetingOffer::offer(std::vector<Recording> kept) {
  // An alert still alive or recordings still queued turn a new offer down, so a queue being worked
  // through is not overwritten. alert_ goes null by itself when the closed box is deleted.
  if (kept.empty() || alert_ || !queue_.empty() || !window_)
    return false;
  auto* box = new DesignAlert(titleFor(kept.size()), messageFor(kept.size()), window_);
  box->addButton("Later", DesignAlert::Role::cancel);
  QAbstractButton* make = box->addButton(kept.size() == 1 ? "Make the note" : "Make the notes",
                                         DesignAlert::Role::primary, true);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QDialog::finished, this, [this, box, make, kept = std::move(kept)] {
    if (box->clickedButton() != make)
      return; // kept for the next start
    queue_ = kept;
    finishNext();
  });
  alert_ = box;
  box->open();
  return true;
}

void UnfinishedMeetingOffer::finishNext() {
  if (queue_.empty())
    return;
  Recording next = queue_.front();
  queue_.erase(queue_.begin());
  // `done` may run after this object is destroyed, so the continuation holds a guarded pointer and
  // does nothing then.
  QPointer<UnfinishedMeetingOffer> self(this);
  finish_(next, [self] {
    if (self)
      self->finishNext();
  });
}

} // namespace orv

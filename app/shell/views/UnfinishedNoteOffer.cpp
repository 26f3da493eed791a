/*
 * Walks through a list of unsaved items, showing one alert for each and acting on the answer
 * before the next appears. offer() takes the list and sets busy_; showNext() pops the front item,
 * builds its alert and is called again from the alert's finished signal or from the item's own
 * `done`. busy_ stays set until showNext() finds the queue empty or the window gone.
 */
#include "app/shell/views/UnfinishedNoteOffer.h"

#include "app/meetings/hotkeys/MeetingHandoff.h"
#include "base/LocalDateTimeText.h"

#include <cmath>

namespace orv {

UnfinishedNoteOffer::UnfinishedNoteOffer(QWidget& window, QObject* parent)
    : QObject(parent), window_(&window) {}

QString UnfinishedNoteOffer::lengthText(double seconds) {
  // NaN, infinite, zero and negative lengths all count as 0, which also keeps std::lround to
  // finite input.
  const long total = std::isfinite(seconds) && seconds > 0 ? std::lround(seconds) : 0;
  if (total < 60)
    return QString("%1 s").arg(total);
  // Rounds to the nearest minute: 89 s gives 119 / 60 = 1 min, 90 s gives 2 min. The hour test
  // uses the rounded value, so 3570 s reads "1 h 0 min" and not "60 min".
  const long minutes = (total + 30) / 60;
  if (minutes < 60)
    return QString("%1 min").arg(minutes);
  return QString("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString UnfinishedNoteOffer::titleFor(const Item& item) {
  if (item.tooShort)
    return item.isRecording ? "A recording could not be saved" : "A meeting could not be saved";
  return item.isRecording ? "A recording was not saved" : "A meeting was not saved";
}

QString UnfinishedNoteOffer::messageFor(const Item& item) {
  const QString what = item.isRecording ? "recording" : "meeting";
  const QString when =
      item.startedAt ? " started " + QString::fromStdString(mediumDateShortTime(*item.startedAt))
                     : QString();
  const QString folder = item.isRecording
                             ? QString("~/.local/share/Orvindle/Recordings/Unfinished")
                             : QString::fromStdString(MeetingHandoff::meetingsFolderText);
  // Tested before tooShort, so an item with both conditions gets the text about unreadable audio,
  // which states no length.
  if (!item.readable)
    return QString("Orvindle stopped before the note of the %1%2 was made, and its audio cannot "
                   "be read, so no note can be made of it. Remove it from %3?")
        .arg(what, when, folder);
  if (item.tooShort)
    return QString("Orvindle stopped before the note of the %1%2 was made, and only %3 of its "
                   "audio was kept: too little to make a note of. Remove it from %4?")
        .arg(what, when, lengthText(item.seconds), folder);
  return QString("Orvindle stopped before the note of the %1%2 was made. Its audio, %3 long, is "
                 "kept in %4. Make the note now?")
      .arg(what, when, lengthText(item.seconds), folder);
}

bool UnfinishedNoteOffer::offer(std::vector<Item> items) {
  if (items.empty() || busy_ || !window_)
    return false;
  queue_ = std::move(items);
  busy_ = true;
  showNext();
  return true;
}

void UnfinishedNoteOffer::showNext() {
  // Ends the round: without the reset of busy_, offer() would refuse every later list. A window
  // that has gone drops the items still queued.
  if (queue_.empty() || !window_) {
    queue_.clear();
    busy_ = false;
    return;
  }
  Item item = std::move(queue_.front());
  queue_.erase(queue_.begin());
  auto* box = new DesignAlert(titleFor(item), messageFor(item), window_);
  box->addButton(item.tooShort ? "Keep" : "Later", DesignAlert::Role::cancel);
  QAbstractButton* act = item.tooShort
                             ? box->addButton("Remove", DesignAlert::Role::destructive, true)
                             : box->addButton("Make the note", DesignAlert::Role::primary, true);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QDialog::finished, this, [this, box, act, item = std::move(item)] {
    // Any way of closing the alert other than the action button counts as putting it off, and
    // neither callback runs.
    if (box->clickedButton() != act)
      return showNext(); // kept for the next start
    if (item.tooShort) {
      if (item.remove)
        item.remove();
      return showNext();
    }
    if (!item.make)
      return showNext();
    // Making a note can outlast this object, so `done` checks a guarded pointer before moving on.
    QPointer<UnfinishedNoteOffer> self(this);
    item.make([self] {
      if (self)
        self->showNext();
    });
  });
  alert_ = box;
  box->open();
}

} // namespace orv

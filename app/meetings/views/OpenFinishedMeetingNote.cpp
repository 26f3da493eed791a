/*
 * Brings a suitable window forward, then posts the note's ID through the notification center, in
 * that order.
 */
#include "app/meetings/views/OpenFinishedMeetingNote.h"

#include "base/NotificationCenter.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace orv {

namespace {

// Windows that can be main: the application's own main windows, not panels or pop-ups.
bool canBecomeMain(const QWidget* window) {
  return window && window->isWindow() && qobject_cast<const QMainWindow*>(window) != nullptr;
}

// The active window wins, then the first visible one; a hidden one is remembered only as a
// fallback, which the caller's show() makes visible. Null means no window qualifies.
QWidget* pickedWindow() {
  if (auto* active = QApplication::activeWindow(); canBecomeMain(active))
    return active;
  QWidget* firstHidden = nullptr;
  for (auto* window : QApplication::topLevelWidgets()) {
    if (!canBecomeMain(window))
      continue;
    if (window->isVisible())
      return window;
    if (!firstHidden)
      firstHidden = window;
  }
  return firstHidden;
}

} // namespace

void openFinishedMeetingNote(std::int64_t noteID, NotificationCenter& center) {
  if (auto* window = pickedWindow()) {
    // Showing comes first because a hidden window can't be raised or activated to any visible
    // effect.
    window->show();
    window->raise();
    window->activateWindow();
  }
  center.post("openMeetingNote", noteID);
}

void openFinishedMeetingNote(std::int64_t noteID) {
  openFinishedMeetingNote(noteID, NotificationCenter::defaultCenter());
}

} // namespace orv

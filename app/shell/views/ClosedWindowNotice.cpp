/*
 * Decides at each window close whether the notice is due, and records in the settings that it was
 * shown.
 */
#include "app/shell/views/ClosedWindowNotice.h"

#include "app/design/views/DesignAlert.h"
#include "base/SettingsStore.h"

namespace orv {

QString ClosedWindowNotice::title() {
  return "Orvindle keeps running";
}

QString ClosedWindowNotice::message() {
  return "Closing the window leaves Orvindle running, so the dictation key still works. Start "
         "Orvindle again to show this window. To quit, press Ctrl+Q in the window or choose "
         "Quit Orvindle in its Orvindle menu.";
}

ClosedWindowNotice::ClosedWindowNotice(SettingsStore& settings, std::function<bool()> hasTray,
                                       QObject* parent)
    : QObject(parent), settings_(settings), hasTray_(std::move(hasTray)) {}

ClosedWindowNotice::~ClosedWindowNotice() {
  // The alert deletes itself when closed, which clears the QPointer; deleting null then does
  // nothing.
  delete alert_.data();
}

bool ClosedWindowNotice::windowClosed() {
  // A close while the tray icon shows leaves the key unset, so the notice can still come at a
  // later close without a tray. An empty hasTray_ counts as no tray.
  if (alert_ || (hasTray_ && hasTray_()) || settings_.boolean(shownKey).value_or(false))
    return false;
  settings_.set(shownKey, true);
  // A window of its own: the main window is going away.
  auto* box = new DesignAlert(title(), message());
  box->addButton("OK", DesignAlert::Role::primary, true);
  box->setAttribute(Qt::WA_DeleteOnClose);
  alert_ = box;
  box->show();
  return true;
}

} // namespace orv

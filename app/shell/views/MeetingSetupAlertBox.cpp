/*
 * Runs the alert as a blocking dialog and calls `done` once on either path, before the function
 * returns.
 */
#include "app/shell/views/MeetingSetupAlertBox.h"

#include "app/design/views/DesignAlert.h"
#include "base/ApplicationEnd.h"

#include <QAbstractButton>
#include <QApplication>

namespace orv {

void showMeetingSetupAlert(const GoogleMeetRecordingCoordinator::SetupAlert& alert,
                           std::function<void(bool)> done) {
  if (ApplicationEnd::hasBegun())
    return done(false); // nobody answers at the end
  DesignAlert box(QString::fromStdString(alert.messageText),
                  QString::fromStdString(alert.informativeText), QApplication::activeWindow());
  // With no active window there is no parent to be modal to, so the box blocks the whole
  // application.
  if (!box.parentWidget())
    box.setWindowModality(Qt::ApplicationModal);
  box.addButton("OK", DesignAlert::Role::cancel, !alert.offersEnable);
  QAbstractButton* enable = nullptr;
  if (alert.offersEnable)
    enable = box.addButton(QString::fromUtf8("Enable Meet Detection\u2026"),
                           DesignAlert::Role::primary, true);
  box.exec();
  // `enable` stays null when not offered; without that check, a null clicked button would compare
  // equal and report true.
  done(enable && box.clickedButton() == enable);
}

} // namespace orv

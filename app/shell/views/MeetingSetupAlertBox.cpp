#include "app/shell/views/MeetingSetupAlertBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace orv {

void showMeetingSetupAlert(const GoogleMeetRecordingCoordinator::SetupAlert& alert,
                           std::function<void(bool)> done) {
  QMessageBox box;
  box.setIcon(QMessageBox::Information);
  box.setText(QString::fromStdString(alert.messageText));
  box.setInformativeText(QString::fromStdString(alert.informativeText));
  box.addButton("OK", QMessageBox::AcceptRole);
  QPushButton* enable = nullptr;
  if (alert.offersEnable)
    enable =
        box.addButton(QString::fromUtf8("Enable Meet Detection\u2026"), QMessageBox::ActionRole);
  box.exec();
  done(enable && box.clickedButton() == enable);
}

} // namespace orv

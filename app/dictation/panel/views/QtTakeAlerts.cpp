#include "app/dictation/panel/views/QtTakeAlerts.h"

#include "base/ApplicationEnd.h"

#include <QMessageBox>
#include <QPushButton>

namespace orv {

int QtTakeAlerts::show(const Alert& alert) {
  // At the end nobody answers: the closing choice, without a box.
  const int closing = alert.buttons.empty() ? 0 : int(alert.buttons.size()) - 1;
  if (ApplicationEnd::hasBegun())
    return closing;
  QMessageBox box;
  box.setIcon(QMessageBox::Warning);
  box.setText(QString::fromStdString(alert.message));
  box.setInformativeText(QString::fromStdString(alert.informative));
  std::vector<QPushButton*> buttons;
  for (const std::string& title : alert.buttons)
    buttons.push_back(box.addButton(QString::fromStdString(title), QMessageBox::AcceptRole));
  if (buttons.empty())
    buttons.push_back(box.addButton(QMessageBox::Ok));
  box.setDefaultButton(buttons.front());
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i])
      return int(i);
  return closing; // closed without a choice: the last, "not now" button
}

} // namespace orv

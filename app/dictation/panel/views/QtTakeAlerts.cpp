#include "app/dictation/panel/views/QtTakeAlerts.h"

#include <QMessageBox>
#include <QPushButton>

namespace orv {

int QtTakeAlerts::show(const Alert& alert) {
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
  return int(buttons.size()) - 1; // closed without a choice: the last, "not now" button
}

} // namespace orv

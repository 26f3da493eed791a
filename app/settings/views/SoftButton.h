#pragma once

#include <QPushButton>

#include <functional>
#include <string>

namespace orv {

// A settings-page button in the pages' soft style; runs its action when pressed.
class SoftButton : public QPushButton {
  Q_OBJECT
public:
  SoftButton(const std::string& title, std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace orv

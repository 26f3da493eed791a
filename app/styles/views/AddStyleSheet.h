#pragma once

#include "app/styles/StyleApp.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace orv {

// "Add an app style": one application picked from the list handed in and one message written
// for it. Hands back the application and the trimmed text, or cancels; never closes itself.
class AddStyleSheet : public QDialog {
  Q_OBJECT
public:
  AddStyleSheet(std::vector<StyleApp> apps,
                std::function<void(const StyleApp&, const std::string&)> onAdd,
                std::function<void()> onCancel, QWidget* parent = nullptr);

  const std::string& appId() const { return appId_; }
  void selectApp(int index);
  void setText(const std::string& text);
  QPushButton* addButton() const { return add_; }
  QPushButton* cancelButton() const { return cancel_; }
  QComboBox* picker() const { return picker_; }
  void add();
  void reject() override; // Escape and "Cancel"

private:
  void refresh();

  std::vector<StyleApp> apps_;
  std::function<void(const StyleApp&, const std::string&)> onAdd_;
  std::function<void()> onCancel_;
  std::string appId_;
  QComboBox* picker_;
  QPlainTextEdit* editor_;
  QPushButton* cancel_;
  QPushButton* add_;
};

} // namespace orv

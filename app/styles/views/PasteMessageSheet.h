#pragma once

#include "app/styles/PersonStyle.h"

#include <QDialog>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace orv {

// "Paste a <name> message": one more sample for a person style, handed back exactly as entered.
// Never closes itself.
class PasteMessageSheet : public QDialog {
  Q_OBJECT
public:
  PasteMessageSheet(PersonStyle person, std::function<void(const std::string&)> onAdd,
                    std::function<void()> onCancel, QWidget* parent = nullptr);

  void setText(const std::string& text);
  QPushButton* addButton() const { return add_; }
  QPushButton* cancelButton() const { return cancel_; }
  void add();
  void reject() override;

private:
  PersonStyle person_;
  std::function<void(const std::string&)> onAdd_;
  std::function<void()> onCancel_;
  QPlainTextEdit* editor_;
  QPushButton* cancel_;
  QPushButton* add_;
};

} // namespace orv

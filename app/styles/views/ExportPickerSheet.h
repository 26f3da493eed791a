#pragma once

#include "app/styles/views/ExportPick.h"

#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QPushButton;

namespace orv {

// "Who should it learn from?": the senders of a parsed chat export with their message counts,
// ticked by clicking their rows. Hands back the ticked names in row order, or cancels; never
// closes itself and reads no file.
class ExportPickerSheet : public QDialog {
  Q_OBJECT
public:
  ExportPickerSheet(ExportPick pick, std::function<void(const std::vector<std::string>&)> onLearn,
                    std::function<void()> onCancel, QWidget* parent = nullptr);

  // "“name.txt” has messages from 3 people. Tick whose…"
  static std::string headerLine(const ExportPick& pick);
  static std::string countText(int count);

  const std::set<std::string>& chosen() const { return chosen_; }
  // Clicks the row of the sender at `index`.
  void toggle(size_t index);
  const std::vector<QAbstractButton*>& rows() const { return rows_; }
  QPushButton* learnButton() const { return learn_; }
  QPushButton* cancelButton() const { return cancel_; }
  void learn();
  void reject() override;

private:
  ExportPick pick_;
  std::function<void(const std::vector<std::string>&)> onLearn_;
  std::function<void()> onCancel_;
  std::set<std::string> chosen_;
  std::vector<QAbstractButton*> rows_;
  QPushButton* cancel_;
  QPushButton* learn_;
};

} // namespace orv

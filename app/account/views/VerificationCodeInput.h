#pragma once

#include "app/account/views/SingleDigitField.h"
#include "app/account/views/ValueBinding.h"
#include "base/Executor.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

class DigitFieldContainer;

// Six one-digit boxes in a row (48 x 56 each, 8 apart: 328 wide) for a six-digit code. The
// owner keeps the six entries and the focused index and binds both in; typing moves on, Backspace
// in an empty box moves back, a pasted run spreads from the box it lands in. After writing
// either binding itself the owner calls refresh().
class VerificationCodeInput : public QWidget {
  Q_OBJECT
public:
  static constexpr int boxCount = 6;
  static constexpr int spacing = 8;

  VerificationCodeInput(ValueBinding<std::vector<QString>> digits,
                        ValueBinding<std::optional<int>> focusedIndex, Executor& main,
                        QWidget* parent = nullptr);
  ~VerificationCodeInput() override;

  // Brings the boxes in line with the bindings.
  void refresh();
  DigitFieldContainer* box(int index) const { return boxes_[size_t(index)]; }

  QSize sizeHint() const override;

private:
  SingleDigitField fieldFor(int index);
  void spread(int index, const QString& run);
  void setFocused(std::optional<int> index);

  ValueBinding<std::vector<QString>> digits_;
  ValueBinding<std::optional<int>> focusedIndex_;
  Executor& main_;
  std::array<DigitFieldContainer*, boxCount> boxes_{};
  std::array<std::unique_ptr<SingleDigitField::Coordinator>, boxCount> coordinators_;
  std::shared_ptr<VerificationCodeInput*> alive_;
};

} // namespace orv

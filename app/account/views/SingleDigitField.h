#pragma once

#include "app/account/views/ValueBinding.h"
#include "base/Executor.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace orv {

class DigitFieldContainer;
class ClickableDigitTextField;

// The description of one code box and the bridge to its widgets: the coordinator (made once per
// box), the box (made once) and the update that brings the box in line with the description.
struct SingleDigitField {
  ValueBinding<QString> digit;
  bool isFocused = false;
  std::function<void()> onTap;
  std::function<void()> onDigitEntered;
  std::function<void()> onBackspace;
  std::function<void(QString)> onDigits;

  // Turns the text field's edits and Backspace into the box's callbacks, which it queues on the
  // main executor to run after the current turn.
  class Coordinator {
  public:
    Coordinator(ValueBinding<QString> digit, std::function<void()> onDigitEntered,
                std::function<void()> onBackspace, std::function<void(QString)> onDigits,
                Executor& main);

    // After each edit by the user.
    void textDidChange(ClickableDigitTextField& field);
    // Backspace; true when handled here.
    bool deleteBackward(ClickableDigitTextField& field);

    // ASCII 0-9 kept; a decimal digit of any other script becomes its ASCII digit; everything
    // else, fractions and other numeric symbols included, is dropped.
    static QString filteredDigits(const QString& text);

    ValueBinding<QString> digit;
    std::function<void()> onDigitEntered;
    std::function<void()> onBackspace;
    std::function<void(QString)> onDigits;

  private:
    Executor& main_;
  };

  std::unique_ptr<Coordinator> makeCoordinator(Executor& main) const;
  DigitFieldContainer* makeNativeView(Coordinator& coordinator, QWidget* parent) const;
  void updateNativeView(DigitFieldContainer& box, Coordinator& coordinator, Executor& main) const;
};

} // namespace orv

/*
 * Feeds the same description of a box to two places: fieldFor() packs the bindings and callbacks
 * of one box, the constructor makes its coordinator and view from that, and refresh() makes it
 * anew to update them. User actions come back through the callbacks into setFocused() and
 * spread(), which write the owner's bindings first and then redraw from them.
 */
#include "app/account/views/VerificationCodeInput.h"

#include "app/account/views/ClickableDigitTextField.h"
#include "app/account/views/DigitFieldContainer.h"

#include <QHBoxLayout>

namespace orv {

VerificationCodeInput::VerificationCodeInput(ValueBinding<std::vector<QString>> digits,
                                             ValueBinding<std::optional<int>> focusedIndex,
                                             Executor& main, QWidget* parent)
    : QWidget(parent), digits_(std::move(digits)), focusedIndex_(std::move(focusedIndex)),
      main_(main), alive_(std::make_shared<VerificationCodeInput*>(this)) {
  setObjectName("VerificationCodeInput");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  for (int i = 0; i < boxCount; ++i) {
    SingleDigitField field = fieldFor(i);
    coordinators_[size_t(i)] = field.makeCoordinator(main_);
    boxes_[size_t(i)] = field.makeNativeView(*coordinators_[size_t(i)], this);
    boxes_[size_t(i)]->setObjectName(QString("codeBox%1").arg(i));
    boxes_[size_t(i)]->textField()->setAccessibleName(
        QString("Digit %1 of %2").arg(i + 1).arg(boxCount));
    row->addWidget(boxes_[size_t(i)], 0, Qt::AlignVCenter);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  refresh();
}

// Callbacks test both the weak pointer and the pointer it leads to, so one that runs after this
// does nothing.
VerificationCodeInput::~VerificationCodeInput() {
  *alive_ = nullptr;
}

QSize VerificationCodeInput::sizeHint() const {
  return {boxCount * DigitFieldContainer::boxWidth + (boxCount - 1) * spacing,
          DigitFieldContainer::boxHeight};
}

void VerificationCodeInput::refresh() {
  for (int i = 0; i < boxCount; ++i)
    fieldFor(i).updateNativeView(*boxes_[size_t(i)], *coordinators_[size_t(i)], main_);
}

void VerificationCodeInput::setFocused(std::optional<int> index) {
  focusedIndex_.set(index);
  refresh();
}

// The run "123" landing in box 2 fills 2, 3 and 4 and focuses 5; "12345" there fills 2 to 5, drops
// its last character and clears the focus. The digits are written before setFocused(), whose
// refresh then shows both changes.
void VerificationCodeInput::spread(int index, const QString& run) {
  std::vector<QString> copy = digits_.get();
  size_t p = size_t(index);
  for (QChar c : run) {
    if (p < copy.size())
      copy[p++] = QString(c);
  }
  digits_.set(copy);
  setFocused(p < copy.size() ? std::optional<int>(int(p)) : std::nullopt);
}

SingleDigitField VerificationCodeInput::fieldFor(int i) {
  std::weak_ptr<VerificationCodeInput*> weak = alive_;
  // Callbacks run later from the main executor: they find the input through `weak`.
  auto with = [weak](auto work) {
    return [weak, work] {
      if (auto self = weak.lock(); self && *self)
        work(**self);
    };
  };
  SingleDigitField field;
  // An index past the end of the owner's list reads as empty, and the setter below ignores it.
  field.digit.get = [this, i] {
    auto all = digits_.get();
    return size_t(i) < all.size() ? all[size_t(i)] : QString();
  };
  // The binding exchanges whole lists, so changing one entry means reading all, replacing one and
  // writing all back.
  field.digit.set = [this, i](QString value) {
    auto all = digits_.get();
    if (size_t(i) < all.size()) {
      all[size_t(i)] = value;
      digits_.set(all);
    }
  };
  auto focused = focusedIndex_.get();
  field.isFocused = focused && *focused == i;
  field.onTap = with([i](VerificationCodeInput& self) { self.setFocused(i); });
  field.onDigitEntered = with([i](VerificationCodeInput& self) {
    // Box 4 hands over to 5, the last; a digit in box 5 leaves no box focused.
    self.setFocused(i <= 4 ? std::optional<int>(i + 1) : std::nullopt);
  });
  field.onBackspace = with([i](VerificationCodeInput& self) {
    if (i >= 1)
      self.setFocused(i - 1);
  });
  field.onDigits = [weak, i](QString run) {
    if (auto self = weak.lock(); self && *self)
      (*self)->spread(i, run);
  };
  return field;
}

} // namespace orv

/*
 * Connects one code box's widgets to its digit binding and callbacks. makeNativeView routes typing
 * and Backspace to the coordinator, which writes the binding at once but posts the callbacks to
 * the executor, so they run after the edit is handled. updateNativeView carries changes the other
 * way, from the binding to the field, and hands the coordinator the latest callbacks.
 */
#include "app/account/views/SingleDigitField.h"

#include "app/account/views/ClickableDigitTextField.h"
#include "app/account/views/DigitFieldContainer.h"

#include <QPointer>

namespace orv {

SingleDigitField::Coordinator::Coordinator(ValueBinding<QString> digit,
                                           std::function<void()> onDigitEntered,
                                           std::function<void()> onBackspace,
                                           std::function<void(QString)> onDigits, Executor& main)
    : digit(std::move(digit)), onDigitEntered(std::move(onDigitEntered)),
      onBackspace(std::move(onBackspace)), onDigits(std::move(onDigits)), main_(main) {}

QString SingleDigitField::Coordinator::filteredDigits(const QString& text) {
  QString out;
  // Goes by whole code points, since some decimal digits lie outside the 16-bit range and would be
  // split into surrogates. The text "½4a" gives "4".
  for (char32_t c : text.toUcs4()) {
    if (QChar::category(c) != QChar::Number_DecimalDigit)
      continue;
    int value = QChar::digitValue(c);
    if (value >= 0 && value <= 9)
      out.append(QChar(u'0' + value));
  }
  return out;
}

void SingleDigitField::Coordinator::textDidChange(ClickableDigitTextField& field) {
  QString filtered = filteredDigits(field.text());
  if (filtered.isEmpty()) {
    digit.set(QString());
    field.setText(QString());
    return;
  }
  if (filtered.size() == 1) {
    digit.set(filtered);
    // Removes whatever the filter dropped; setText does not emit textEdited, so this does not come
    // back here.
    field.setText(filtered);
    if (auto entered = onDigitEntered)
      main_.post(entered);
    return;
  }
  // The owner spreads the run; its writes reach this box through the update.
  if (auto spread = onDigits)
    main_.post([spread, filtered] { spread(filtered); });
}

// Backspace in a filled box empties it and stops there; only in an empty box does it post
// onBackspace.
bool SingleDigitField::Coordinator::deleteBackward(ClickableDigitTextField& field) {
  if (!digit.get().isEmpty()) {
    digit.set(QString());
    field.setText(QString());
    return true;
  }
  if (auto back = onBackspace)
    main_.post(back);
  return true;
}

std::unique_ptr<SingleDigitField::Coordinator>
SingleDigitField::makeCoordinator(Executor& main) const {
  return std::make_unique<Coordinator>(digit, onDigitEntered, onBackspace, onDigits, main);
}

DigitFieldContainer* SingleDigitField::makeNativeView(Coordinator& coordinator,
                                                      QWidget* parent) const {
  auto* box = new DigitFieldContainer(parent);
  ClickableDigitTextField* field = box->textField();
  // Both handlers below keep this raw pointer, so the coordinator must outlive the field's use of
  // it.
  Coordinator* c = &coordinator;
  QObject::connect(field, &QLineEdit::textEdited, field, [c, field] { c->textDidChange(*field); });
  field->deleteBackward = [c, field] { return c->deleteBackward(*field); };
  field->onTap = onTap; // only here, never on later updates
  return box;
}

void SingleDigitField::updateNativeView(DigitFieldContainer& box, Coordinator& coordinator,
                                        Executor& main) const {
  ClickableDigitTextField* field = box.textField();
  QString value = digit.get();
  // Skipping an equal text leaves the cursor and selection where they are.
  if (field->text() != value)
    field->setText(value);
  coordinator.onDigitEntered = onDigitEntered;
  coordinator.onBackspace = onBackspace;
  coordinator.onDigits = onDigits;
  coordinator.digit = digit;
  if (!isFocused)
    return; // focus is never taken away from a box
  QPointer<ClickableDigitTextField> target(field);
  // Checked when the task runs, as the field may be gone, focused or hidden by then.
  main.post([target] {
    if (!target || target->hasFocus() || !target->window()->isVisible())
      return;
    target->setFocus(Qt::OtherFocusReason);
  });
}

} // namespace orv

#pragma once

#include "app/account/views/ProgressSpinner.h"

#include <QAbstractButton>

namespace orv {

// The e-mail form's submit button: a capsule as wide as the form, 44 high, with the title and
// an arrow, or a black spinner while the request runs. With the inactive look the capsule is a
// faint white and the ink grey; otherwise accent and black.
class SignupSubmitButton : public QAbstractButton {
  Q_OBJECT
public:
  static constexpr double capsuleHeight = 44;

  explicit SignupSubmitButton(QWidget* parent = nullptr, Clock& clock = Clock::system());
  void setLook(const QString& title, bool showsArrow, bool isSubmitting, bool inactive);
  bool showsArrow() const { return showsArrow_; }
  bool isSubmitting() const { return submitting_; }
  bool hasInactiveLook() const { return inactive_; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool showsArrow_ = true;
  bool submitting_ = false;
  bool inactive_ = false;
  ProgressSpinner spinner_;
};

} // namespace orv

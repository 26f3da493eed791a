#pragma once

#include "app/notices/PillPromptController.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QVariantAnimation;

namespace orv {

class ProgressSpinner;
class VerificationCodeInput;

// The verification card (460 x 206 in a 500 x 246 view): title and days left, six code boxes,
// Resend code, the message line and Verify. Return presses Verify when it is enabled; Escape
// closes like the close button. Follows the controller's model.
class PillPromptView : public QWidget {
  Q_OBJECT
public:
  PillPromptView(PillPromptController& controller, Executor& main, Clock& clock,
                 std::function<bool()> reduceMotion, QWidget* parent = nullptr);
  ~PillPromptView() override;

  static QRectF cardRect() { return {20, 20, 460, 206}; }
  void refresh();
  // Gives the keyboard to the focused code box.
  void focusCode();

  QPushButton* verifyButton() const { return verify_; }
  QPushButton* resendButton() const { return resend_; }
  QPushButton* closeButton() const { return close_; }
  VerificationCodeInput* codeInput() const { return code_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void styleButtons(bool dark);

  PillPromptController& controller_;
  Clock& clock_;
  std::function<bool()> reduceMotion_;
  VerificationCodeInput* code_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* resend_ = nullptr;
  QPushButton* verify_ = nullptr;
  ProgressSpinner* spinner_ = nullptr;
  QVariantAnimation* entrance_ = nullptr;
  double appeared_ = 0;
  bool hadPrompt_ = false;
  bool writing_ = false;
  uint64_t connection_ = 0;
};

} // namespace orv

#pragma once

#include "app/notices/PillPromptController.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace orv {

class NoticeCardEntrance;

class PromptButton;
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
  // Whether a detail line shows whole in its two lines, and a message whole on the action row.
  static bool detailFits(const std::string& text);
  bool messageFits(const std::string& text) const;
  void refresh();
  // Gives the keyboard to the focused code box.
  void focusCode();

  QPushButton* verifyButton() const;
  QPushButton* resendButton() const;
  QPushButton* closeButton() const { return close_; }
  VerificationCodeInput* codeInput() const { return code_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void styleButtons(bool dark);
  QRectF messageRow() const;

  PillPromptController& controller_;
  Clock& clock_;
  std::function<bool()> reduceMotion_;
  VerificationCodeInput* code_ = nullptr;
  QPushButton* close_ = nullptr;
  PromptButton* resend_ = nullptr;
  PromptButton* verify_ = nullptr;
  NoticeCardEntrance* entrance_ = nullptr;
  bool hadPrompt_ = false;
  bool writing_ = false;
  uint64_t connection_ = 0;
};

} // namespace orv

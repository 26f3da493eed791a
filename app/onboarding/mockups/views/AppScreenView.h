#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/mail/views/GmailMotion.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"

#include <QSizeF>
#include <QWidget>

#include <memory>

namespace orv {

class ClaudeScreen;
class MeetScreen;
class WhatsAppScreen;

// The mock screen of a kind drawing one state, scaled from its 1200 × 720 design canvas to
// the size it is given. The widget eases the mail screen between states on `clock`, repainted
// by the shared frame timer while it moves.
class AppScreenView : public QWidget {
public:
  static constexpr QSizeF designCanvas{1200, 720};

  // Screens that move between states (the video call) run on `clock`; the chat screen's read
  // mark and the AI-chat screen's reply run on `clock` and `main` while the view is on screen.
  AppScreenView(AppScreenKind kind, AppScreenState state, QWidget* parent = nullptr,
                Clock& clock = Clock::system(), Executor& main = MainExecutor::shared());
  ~AppScreenView() override;

  AppScreenKind kind() const { return kind_; }
  const AppScreenState& state() const { return state_; }
  void setState(AppScreenState state);

  // The canvas's scale in `size`: the smaller ratio, never below 0.01.
  static double scale(QSizeF size);
  // A still picture of the state (each screen at its resting look).
  static void paint(QPainter& painter, const QRectF& rect, AppScreenKind kind,
                    const AppScreenState& state);
  // The mail screen with its animations as `motion` has them at `now`.
  static void paintMail(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                        const GmailMotion& motion, TimePoint now);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  AppScreenKind kind_;
  AppScreenState state_;
  std::unique_ptr<MeetScreen> meet_;
  WhatsAppScreen* whatsApp_ = nullptr; // the chat kind's live screen, filling the view
  ClaudeScreen* claude_ = nullptr;     // the AI-chat kind's live screen, likewise
  Clock& clock_;
  GmailMotion mailMotion_;
};

} // namespace orv

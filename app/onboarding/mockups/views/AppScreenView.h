#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"

#include <QSizeF>
#include <QWidget>

#include <memory>

namespace orv {

class MeetScreen;
class WhatsAppScreen;

// The mock screen of a kind drawing one state, scaled from its 1200 × 720 design canvas to
// the size it is given.
class AppScreenView : public QWidget {
public:
  static constexpr QSizeF designCanvas{1200, 720};

  // Screens that move between states (the video call) run on `clock`; the chat screen's read
  // mark runs on `clock` and `main` while the view is on screen.
  AppScreenView(AppScreenKind kind, AppScreenState state, QWidget* parent = nullptr,
                Clock& clock = Clock::system(), Executor& main = MainExecutor::shared());
  ~AppScreenView() override;

  AppScreenKind kind() const { return kind_; }
  const AppScreenState& state() const { return state_; }
  void setState(AppScreenState state);

  // The canvas's scale in `size`: the smaller ratio, never below 0.01.
  static double scale(QSizeF size);
  static void paint(QPainter& painter, const QRectF& rect, AppScreenKind kind,
                    const AppScreenState& state);
  // The plain canvas a kind shows until its own screen is drawn: the typed text in a message
  // field with its caret and dictation cue, and once sent, the text as a sent message.
  static void paintPlainScreen(QPainter& painter, const QRectF& rect, AppScreenKind kind,
                               const AppScreenState& state);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  AppScreenKind kind_;
  AppScreenState state_;
  std::unique_ptr<MeetScreen> meet_;
  WhatsAppScreen* whatsApp_ = nullptr; // the chat kind's live screen, filling the view
};

} // namespace orv

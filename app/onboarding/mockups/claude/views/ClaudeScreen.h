#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/LetterboxFit.h"
#include "app/onboarding/mockups/claude/views/ClaudeMain.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <QWidget>

namespace orv {

// The AI-chat mock-up: its 1200 × 720 design canvas scaled by the smaller ratio of the size
// given, centred and letterboxed in the page colour, clipped to it. As a widget it keeps the
// main area's reply timeline and animations while it is on screen; paint() alone draws any
// state with nothing moving.
class ClaudeScreen : public QWidget {
public:
  ClaudeScreen(AppScreenState state, Clock& clock, Executor& main, QWidget* parent = nullptr);
  ~ClaudeScreen() override;

  void setState(AppScreenState state);
  const AppScreenState& state() const { return state_; }
  const ClaudeMain& main() const { return main_; }

  static LetterboxFit fit(double width, double height);
  static void paint(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                    const ClaudeMain::Look& look);
  static void paint(QPainter& painter, const QRectF& rect, const AppScreenState& state);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  AppScreenState state_;
  ClaudeMain main_;
};

} // namespace orv

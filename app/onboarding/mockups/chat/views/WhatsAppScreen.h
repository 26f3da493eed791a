#pragma once

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/chat/views/WhatsAppChatPane.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <QWidget>

namespace orv {

// The chat mock-up: its 1200 × 720 design canvas scaled by the smaller ratio of the size given
// (never below 0.01) and stretched to that size's shape, clipped to it. As a widget it keeps
// the open chat's read mark and animations while it is on screen; paint() alone draws any
// state with nothing moving.
class WhatsAppScreen : public QWidget {
public:
  WhatsAppScreen(AppScreenState state, Clock& clock, Executor& main, QWidget* parent = nullptr);
  ~WhatsAppScreen() override;

  void setState(AppScreenState state);
  const AppScreenState& state() const { return state_; }
  const WhatsAppChatPane& pane() const { return pane_; }

  static void paint(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                    const WhatsAppChatPane::Look& look);
  static void paint(QPainter& painter, const QRectF& rect, const AppScreenState& state);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  AppScreenState state_;
  WhatsAppChatPane pane_;
};

} // namespace orv

#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/claude/ClaudeReplyTimeline.h"
#include "base/Clock.h"

#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace orv {

// The AI-chat main area, right of the sidebar: the greeting face (the spark, the greeting and
// the centred composer with the live text) cross-fading on `sent` into the conversation face
// (the prompt bubble, the reply typed out under a turning spark, the action icons, and the
// docked empty composer), with the ghost in the top-trailing corner. The live part (the reply
// timeline and the animated values) belongs to the widget on screen and survives every new
// state it is given.
class ClaudeMain {
public:
  static constexpr double width = 928;
  static constexpr double height = 720;
  static constexpr double greetingTop = 220;
  static constexpr double columnWidth = 640;

  // What moves in the main area at one moment.
  struct Look {
    double face = 0;  // 0 the greeting, 1 the conversation
    double spark = 0; // the reply spark's turn: 0 upright, 1 half a revolution
    int replyChars = 0;
    double tools = 0; // the action icons' opacity
    double lit = -1;  // the centred composer's fades (below 0: at rest)
    double send = -1;
    // The picture of `state` with nothing moving and the reply not started.
    static Look still(const AppScreenState& state);
  };

  ClaudeMain(Clock& clock, Executor& main, std::function<void()> onChange);

  // On screen with `state`: the faces jump to it and the reply timeline starts afresh.
  void appear(const AppScreenState& state);
  // Off screen: the timeline is cancelled.
  void disappear();
  // A new state from the owner; a change of `sent` cross-fades and restarts the timeline.
  void setState(const AppScreenState& state);
  const ClaudeReplyTimeline::Values& values() const { return timeline_.values(); }
  Look look() const;
  bool isMoving() const;

  static QString greeting();
  // Draws the area in `rect` (its design size, 928 × 720).
  static void paint(QPainter& painter, const QRectF& rect, const AppScreenState& state,
                    const Look& look);

private:
  void onTimeline(ClaudeReplyTimeline::Change change);

  Clock& clock_;
  std::function<void()> onChange_;
  ClaudeReplyTimeline timeline_;
  AppScreenState state_;
  bool onScreen_ = false;
  AnimatedValue face_, spark_, tools_, lit_, send_;
};

} // namespace orv

#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenPhase.h"
#include "app/onboarding/mockups/AppScreenTimeline.h"
#include "app/onboarding/mockups/WordEnds.h"
#include "app/onboarding/mockups/mail/views/GmailMotion.h"
#include "app/onboarding/mockups/views/AppScreenFrame.h"
#include "base/Clock.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class MeetScreen;

// Plays one dictated take on a mock screen: idle, listening, typing word by word and (with
// `autoSend`) sent, as a pure function of the time since the player came on screen less
// `startDelay`, repainted by the shared frame timer. With `loop` and `autoSend` the take plays
// again every cycle. `frozenAt` shows the one picture that many seconds into the take (from
// the take's clock zero); reduced motion shows the row's resting picture. `onPhase` is told
// the phase on appearance and at every change.
class AppScreenPlayer : public QWidget {
public:
  struct Take {
    AppScreenKind kind = AppScreenKind::gmail;
    std::string text;
    double startDelay = 0;
    bool loop = false;
    std::function<void(AppScreenPhase)> onPhase;
    bool autoSend = true;
    bool chrome = true;
    std::optional<double> frozenAt;
  };

  explicit AppScreenPlayer(Take take, Clock& clock = Clock::system(), QWidget* parent = nullptr);
  ~AppScreenPlayer() override;

  // A new text keeps the take's time: the same fraction of it shows at once.
  void setText(std::string text);
  const Take& take() const { return take_; }
  // A still picture: `frozenAt` given, or reduced motion.
  bool isStill() const;
  // The picture at the clock's now.
  AppScreenFrame frame() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void advance();
  // The video call keeps its moves between the take's states.
  void syncMeet(const AppScreenFrame& frame);

  Take take_;
  Clock& clock_;
  WordEnds words_;
  AppScreenTimeline row_;
  TimePoint origin_;
  std::optional<AppScreenPhase> reported_;
  std::unique_ptr<MeetScreen> meet_;
  GmailMotion mailMotion_;
};

} // namespace orv

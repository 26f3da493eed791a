#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "platform/screens/Screens.h"

#include <QEasingCurve>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class MeetingLiveModel;

// The live meeting panel's window: 380 points wide at the right edge of a screen's visible
// frame, above other windows on every workspace. It is built on the first show, slides in from
// beyond the screen's right edge and out again (fades with reduce motion), and hides on Escape.
// Overlapping animations are settled by `animationID`: only a hide completion that still sees
// its own value orders the panel out. Main thread only; animations run on the injected clock.
class MeetingPanelController {
public:
  static constexpr double panelWidth = 380;
  static constexpr double edgeMargin = 12;    // to the visible frame's right edge
  static constexpr double verticalInset = 16; // above and below
  static constexpr double offscreenGap = 8;   // beyond the screen's right edge
  static constexpr double showSlideSeconds = 0.55;
  static constexpr double showFadeSeconds = 0.55 * 0.55;
  static constexpr double hideSlideSeconds = 0.3;
  static constexpr double reducedShowSeconds = 0.25;
  static constexpr double reducedHideSeconds = 0.15;
  static constexpr double frameInterval = 1.0 / 60;

  // The panel window as the controller drives it; frames in global bottom-up coordinates.
  class Window {
  public:
    virtual ~Window() = default;
    virtual ScreenRect frame() const = 0;
    virtual void setFrame(const ScreenRect& frame) = 0;
    virtual bool isVisible() const = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    // On top of other windows without activating the application or taking the focus.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Shows the transcript with that segment in view, flashing; nothing where the panel shows
    // no transcript.
    virtual void revealSegment(const std::string& segmentID) { (void)segmentID; }
    // Set by the controller: Escape while the panel holds the focus.
    std::function<void()> onEscape;
  };
  using WindowFactory = std::function<std::unique_ptr<Window>(
      std::shared_ptr<MeetingLiveModel> model, const ScreenRect& frame)>;

  struct Environment {
    Screens& screens;
    Clock& clock;
    Executor& main;
    WindowFactory makeWindow;
  };

  MeetingPanelController(std::shared_ptr<MeetingLiveModel> model, Environment environment);
  ~MeetingPanelController();
  MeetingPanelController(const MeetingPanelController&) = delete;
  MeetingPanelController& operator=(const MeetingPanelController&) = delete;

  // Shows the panel on `screen`, else the screen under the pointer, the main screen or the
  // first one; nothing without any screen. Safe at any time: a shown panel moves at once, a
  // hiding one turns back from where it is.
  void show(std::optional<Screen> screen = std::nullopt);
  // Slides (or fades) the panel out; nothing without a visible panel or while a hide runs.
  void hide();
  // A reveal link's answer: the panel shown (when it is not) and the segment revealed in its
  // transcript.
  void reveal(const std::string& segmentID);

  // The panel's frame on a screen with this visible frame (bottom-up).
  static ScreenRect targetFrame(const ScreenRect& visibleFrame);

  const std::shared_ptr<MeetingLiveModel>& model() const { return model_; }
  Window* panel() const { return panel_.get(); }
  const std::optional<Screen>& currentScreen() const { return currentScreen_; }
  int64_t animationID() const { return animationID_; }
  bool isHiding() const { return isHiding_; }
  bool isAnimating() const { return frameAnimation_.has_value() || alphaAnimation_.has_value(); }

  // Cubic timing curves of the panel's animations.
  static QEasingCurve cubic(double x1, double y1, double x2, double y2);

private:
  struct Animation {
    ScreenRect fromFrame, toFrame;
    double fromAlpha = 0, toAlpha = 0;
    QEasingCurve curve;
    TimePoint start;
    double seconds = 0;
    double progress(TimePoint now) const;
    bool isDone(TimePoint now) const;
  };

  void build(const ScreenRect& frame);
  std::optional<Screen> chooseScreen(const std::optional<Screen>& given) const;
  std::optional<Screen> screenToLeaveBy() const;
  void animateFrame(const ScreenRect& to, double seconds, const QEasingCurve& curve);
  void animateAlpha(double to, double seconds, const QEasingCurve& curve);
  void step();
  void scheduleStep();
  void hideFinished(int64_t id);

  std::shared_ptr<MeetingLiveModel> model_;
  Environment env_;
  std::unique_ptr<Window> panel_;
  std::optional<Screen> currentScreen_;
  int64_t animationID_ = 0;
  bool isHiding_ = false;
  std::optional<Animation> frameAnimation_;
  std::optional<Animation> alphaAnimation_;
  std::optional<Cancellable> nextStep_;
  std::shared_ptr<MeetingPanelController*> self_;
};

} // namespace orv

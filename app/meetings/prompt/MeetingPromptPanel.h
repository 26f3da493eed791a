#pragma once

#include "app/meetings/MeetingFinishCard.h"
#include "app/meetings/prompt/MeetingPromptModel.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"
#include "platform/screens/Screens.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class MeetingLiveModel;

// The meeting prompt at the notch: a 520 x 320 window hanging from the top centre of the
// focused window's screen (else the pointer's, else the main one) that asks whether to record a call, then shows starting, the recording,
// processing, messages and the finish card of a saved note. It decides where the window sits,
// which part takes the pointer (the rest lets clicks through), when the content expands on
// hover and collapses, when it fades for the dictation pill and how long the finish card stays.
// Main thread only; the pointer poll, the delayed mask update and every finish-card step run
// on the main executor and do nothing once the panel is gone.
class MeetingPromptPanel {
public:
  static constexpr double windowWidth = 520;
  static constexpr double windowHeight = 320;
  static constexpr double pointerInterval = 1.0 / 60;
  static constexpr double hoverTolerance = 8;   // points the expanded area is grown by
  static constexpr double collapseDelay = 0.18; // outside this long before collapsing
  static constexpr double maskDelay = 0.24;     // the rectangle shrinks after a collapse
  static constexpr double savingAtLeast = 1.2;  // the finish card's saving phase
  static constexpr double savedFor = 3.6;       // the saved phase before folding
  static constexpr double hoverRecheck = 0.25;  // a hovered card is tested again after
  static constexpr double foldFor = 0.6;        // folding until the card is gone
  static constexpr double refusalOpenFor = 4.0; // a refusal's reason shows without hovering
  static constexpr double noNoteOpenFor = 8.0;  // so does what became of a meeting's audio
  static constexpr ScreenRect finishRect{50, 134, 420, 186};

  // What the views report, each doing nothing once the panel is gone.
  struct RootCallbacks {
    std::function<void()> onStart, onCancel, onStop, onDismiss, onAction, onOpenLivePanel;
    std::function<void(bool)> onExpansion;
    std::function<void()> onOpenFinishedNote;
  };

  // The prompt's window as the panel drives it: frameless, on top of the menu bar, never
  // activating the application, always drawn dark.
  class Window {
  public:
    virtual ~Window() = default;
    virtual ScreenRect frame() const = 0;
    // Global bottom-up; also raises the window above the desktop's panels.
    virtual void setFrame(const ScreenRect& frame) = 0;
    // In the content's own bottom-up coordinates; everything outside lets clicks through.
    virtual void setInteractiveRect(const ScreenRect& rect) = 0;
    virtual ScreenRect interactiveRect() const = 0;
    virtual bool isVisible() const = 0;
    virtual double alpha() const = 0;
    // `animated`: over 0.15 s with an ease-out.
    virtual void setAlpha(double alpha, bool animated) = 0;
    virtual bool ignoresMouse() const = 0;
    virtual void setIgnoresMouse(bool ignores) = 0;
    // On top without activating; `makeKey` gives it the keyboard until it is ordered out.
    virtual void orderFront(bool makeKey) = 0;
    virtual void orderOut() = 0;
  };
  using WindowFactory =
      std::function<std::unique_ptr<Window>(MeetingPromptModel& model, RootCallbacks callbacks)>;

  struct Environment {
    Screens& screens;
    Clock& clock;
    Executor& main;
    NotificationCenter& notifications;
    WindowFactory makeWindow;
    std::function<bool()> pillVisible; // whether the dictation pill is in the notch
  };

  explicit MeetingPromptPanel(Environment environment);
  ~MeetingPromptPanel();
  MeetingPromptPanel(const MeetingPromptPanel&) = delete;
  MeetingPromptPanel& operator=(const MeetingPromptPanel&) = delete;

  std::function<void()> onStart, onCancel, onStop, onDismissError, onAction;
  std::function<void(bool)> onExpansionChanged;
  std::function<void()> onOpenLivePanel;
  std::function<void(int64_t)> onOpenNote;
  std::function<void()> onFinishClosed;
  // Not consulted by the panel: the views read the model's own live model.
  std::shared_ptr<MeetingLiveModel> liveModel;

  void showPrompt(const std::string& code);
  void showStarting();
  void showRecording(WallTime since);
  void showProcessing();
  void showMessage(const std::string& title, const std::string& detail,
                   const std::optional<std::string>& actionTitle);
  // Why a meeting did not start: a warning in the band and the reason open for a while.
  void showRefusal(const std::string& title, const std::string& detail);
  // A meeting that ended without a note: its reason and where the audio is, open at once.
  void showWithoutNote(const std::string& title, const std::string& detail);
  void showFinishCard(const MeetingFinishCard& card);
  // The saved note's card: saving stays at least 1.2 s from showFinishCard, then saved for
  // 3.6 s (longer while the pointer is on it), then it folds.
  void showSavedCard(const MeetingFinishCard& card);
  void hide();
  bool isShowingPrompt() const;

  // From the views and the pointer poll; public for tests.
  void pointerTick();
  void openFinishedNote();
  void expansionChanged(bool expanded);

  // The notch band of a screen: the virtual notch's width and the top inset; without a notch
  // width 0 and the top panel's height (32 without one).
  struct Band {
    double width = 0;
    double height = 0;
    bool operator==(const Band&) const = default;
  };
  static Band notchBandSize(const Screen& screen);

  MeetingPromptModel& model() { return model_; }
  const MeetingPromptModel& model() const { return model_; }
  Window* window() const { return window_.get(); }
  std::optional<bool> placedInNotch() const { return placedInNotch_; }
  bool isPointerTracking() const { return pointerTimer_.has_value(); }
  bool hasPendingMaskUpdate() const { return maskUpdate_ && !maskUpdate_->isCancelled(); }

private:
  void showMode(MeetingPromptModel::Mode mode);
  void present();
  void place();
  void updateInteractiveRect(bool expanded);
  void observePillVisibility();
  void pillVisibilityChanged(bool animated);
  void startPointerTracking();
  void hoverTick(bool active, ScreenPoint mouse);
  void setExpanded(bool expanded);
  double targetAlpha() const;
  void finishSavingStep(Cancellable task, MeetingFinishCard card);
  void finishSavedStep(Cancellable task);
  void foldFinishCard();
  RootCallbacks rootCallbacks();
  template <class F> auto weakly(F f);

  Environment env_;
  MeetingPromptModel model_;
  std::unique_ptr<Window> window_;
  std::optional<Cancellable> maskUpdate_;
  std::optional<bool> placedInNotch_;
  std::optional<NotificationCenter::Token> dictationObserver_;
  std::optional<Cancellable> pointerTimer_;
  std::optional<Cancellable> finishTask_;
  std::optional<TimePoint> finishSavingSince_; // none: the distant past
  std::optional<TimePoint> lastPointerInside_;
  std::optional<TimePoint> holdOpenUntil_; // a refusal stays expanded until then
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv

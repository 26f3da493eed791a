#pragma once

#include "app/notices/FloatingNoticePanel.h"
#include "base/Executor.h"
#include "platform/screens/Screens.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

// What the nudge and the dictation gate notice share: a 440 x 124 panel (taller for a long text)
// made at the first show and kept, placed at the bottom centre of the usable area of the screen
// under the pointer, faded in and out, and dismissed once it has stayed its time after the latest
// show. Main thread only; delayed steps do nothing once the presenter is gone.
class NoticePresenter {
public:
  static constexpr double panelWidth = 440;
  static constexpr double panelHeight = 124;
  static constexpr double cardMargin = 20; // transparent margin around the 400 x 84 card
  // The card's bottom above the usable area's bottom: clear of the take's pill (33 above the
  // bottom, 38 high), which a notice beside a take must never cover.
  static constexpr double cardBottomInset = 33 + 38 + 12;
  static constexpr double fadeSeconds = 0.15;

  using PanelFactory = std::function<std::shared_ptr<FloatingNoticePanel>()>;
  struct Environment {
    Executor* main = nullptr;           // none: the main executor
    Screens* screens = nullptr;         // none: the panel is never moved
    std::function<bool()> reduceMotion; // none: the desktop's setting
    PanelFactory makePanel;             // none: a window-less panel
  };

  NoticePresenter(Environment environment, double stay, std::function<void()> hidden);
  ~NoticePresenter();
  NoticePresenter(const NoticePresenter&) = delete;
  NoticePresenter& operator=(const NoticePresenter&) = delete;

  // Places the panel and shows it, or only restarts the stay when it is already up. True when
  // it was hidden and fades in now.
  bool present();
  // Fades out, then orders the panel out and runs `hidden`.
  void dismiss();
  bool isVisible() const;
  const std::shared_ptr<FloatingNoticePanel>& panel() const { return panel_; }

  // The focused window's screen, else the one under the pointer, else the main screen; none
  // without a screen.
  static std::optional<Screen> targetScreen(const Screens& screens);
  // The panel's frame on the target screen; none without a screen.
  static std::optional<ScreenRect> frameOn(const Screens& screens);

private:
  double fadeDuration() const;

  Environment env_;
  double stay_;
  std::function<void()> hidden_;
  std::shared_ptr<FloatingNoticePanel> panel_;
  Cancellable dismissWork_;
  bool fadingOut_ = false;
  uint64_t generation_ = 0;
  std::shared_ptr<NoticePresenter*> self_;
};

} // namespace orv

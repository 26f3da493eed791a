/*
 * Drives one panel through show, stay and fade-out. Presenting creates the panel when needed,
 * places it and restarts the stay timer, whose step dismisses it; the end of the fade is posted to
 * the main executor, where the panel is ordered out and hidden_ runs. The members generation_ and
 * fadingOut_ tell a fade that still counts from one overtaken by a new show.
 */
#include "app/notices/NoticePresenter.h"

#include "app/notices/HeadlessNoticePanel.h"
#include "base/MainExecutor.h"
#include "platform/screens/ReduceMotion.h"

#include <algorithm>

namespace orv {

NoticePresenter::NoticePresenter(Environment environment, double stay, std::function<void()> hidden)
    : env_(std::move(environment)), stay_(stay), hidden_(std::move(hidden)),
      self_(std::make_shared<NoticePresenter*>(this)) {
  if (!env_.main)
    env_.main = &MainExecutor::shared();
  if (!env_.reduceMotion)
    env_.reduceMotion = [] { return ReduceMotion::isOn(); };
  if (!env_.makePanel)
    env_.makePanel = [] { return std::make_shared<HeadlessNoticePanel>(); };
}

NoticePresenter::~NoticePresenter() {
  dismissWork_.cancel();
}

std::optional<Screen> NoticePresenter::targetScreen(const Screens& screens) {
  return screens.activeScreen();
}

std::optional<ScreenRect> NoticePresenter::frameOn(const Screens& screens) {
  const auto screen = targetScreen(screens);
  if (!screen)
    return std::nullopt;
  const ScreenRect& v = screen->visibleFrame;
  const double x = std::min(std::max(v.midX() - panelWidth / 2, v.minX()), v.maxX() - panelWidth);
  // With the usable area starting at y 0 this gives 83 - 20 = 63: the panel includes the
  // transparent margin, so the card itself sits 83 above the bottom.
  const double y =
      std::min(std::max(v.minY() + cardBottomInset - cardMargin, v.minY()), v.maxY() - panelHeight);
  return ScreenRect{x, y, panelWidth, panelHeight};
}

double NoticePresenter::fadeDuration() const {
  return env_.reduceMotion() ? 0 : fadeSeconds;
}

bool NoticePresenter::isVisible() const {
  // A panel that is fading out counts as hidden, so present fades it in again and a second dismiss
  // does nothing.
  return panel_ && panel_->isVisible() && !fadingOut_;
}

bool NoticePresenter::present() {
  if (!panel_)
    panel_ = env_.makePanel();
  if (env_.screens)
    if (auto frame = frameOn(*env_.screens))
      panel_->setFrame(*frame);
  // A notice shown while the last one fades out comes back instead of being ordered out.
  const bool fadesIn = !isVisible();
  if (fadesIn) {
    fadingOut_ = false;
    ++generation_;
    panel_->fadeIn(fadeDuration());
  }
  dismissWork_.cancel();
  std::weak_ptr<NoticePresenter*> weak = self_;
  dismissWork_ = env_.main->postAfter(seconds(stay_), [weak] {
    if (auto self = weak.lock())
      (*self)->dismiss();
  });
  return fadesIn;
}

void NoticePresenter::dismiss() {
  dismissWork_.cancel();
  if (!isVisible())
    return;
  fadingOut_ = true;
  std::weak_ptr<NoticePresenter*> weak = self_;
  panel_->fadeOut(fadeDuration(), [weak, generation = generation_, main = env_.main] {
    main->post([weak, generation] {
      // A present since this fade began has raised the generation, and the old fade's end must not
      // order out the panel that is now on screen.
      auto self = weak.lock();
      if (!self || (*self)->generation_ != generation || !(*self)->fadingOut_)
        return;
      (*self)->fadingOut_ = false;
      (*self)->panel_->orderOut();
      if ((*self)->hidden_)
        (*self)->hidden_();
    });
  });
}

} // namespace orv

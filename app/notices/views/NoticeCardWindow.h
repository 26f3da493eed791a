#pragma once

#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/FloatingNoticePanel.h"
#include "app/notices/PillNudgeController.h"
#include "app/notices/views/NoticeCardView.h"
#include "base/Clock.h"

#include <QRegion>

#include <memory>
#include <optional>

namespace orv {

class NotchPanel;

// The drawn area of a card with rounded corners, for windows shown without a compositing manager.
QRegion roundedCardRegion(const QRectF& card);

// A bottom notice's window on the X display: an override-redirect panel on top of everything
// that is never focused, whose only clickable part is the card (an X input shape), holding the
// card view.
class NoticeCardWindow final : public FloatingNoticePanel {
public:
  NoticeCardWindow(const char* title, Clock& clock, std::function<bool()> reduceMotion);
  ~NoticeCardWindow() override;

  void setFrame(const ScreenRect& frame) override;
  bool isVisible() const override;
  void fadeIn(double seconds) override;
  void fadeOut(double seconds, std::function<void()> done) override;
  void orderOut() override;

  NotchPanel* panel() const { return panel_; }
  NoticeCardView* view() const { return view_; }

  // The windows of the two controllers, bound to their models and buttons.
  static NoticePresenter::PanelFactory nudgeFactory(PillNudgeController& controller, Clock& clock,
                                                    std::function<bool()> reduceMotion);
  static NoticePresenter::PanelFactory gateFactory(DictationGateNoticeController& controller,
                                                   Clock& clock,
                                                   std::function<bool()> reduceMotion);

private:
  void fitToCard();

  Clock& clock_;
  std::optional<ScreenRect> frame_;
  NotchPanel* panel_;
  NoticeCardView* view_;
};

} // namespace orv

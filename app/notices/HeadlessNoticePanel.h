#pragma once

#include "app/notices/FloatingNoticePanel.h"

namespace orv {

// A notice panel without a window (no display): it only keeps its frame and visibility, and
// its fades end at once.
class HeadlessNoticePanel final : public FloatingNoticePanel {
public:
  void setFrame(const ScreenRect& frame) override { frame_ = frame; }
  bool isVisible() const override { return visible_; }
  void fadeIn(double) override { visible_ = true; }
  void fadeOut(double, std::function<void()> done) override {
    if (done)
      done();
  }
  void orderOut() override { visible_ = false; }
  const ScreenRect& frame() const { return frame_; }

private:
  ScreenRect frame_;
  bool visible_ = false;
};

} // namespace orv

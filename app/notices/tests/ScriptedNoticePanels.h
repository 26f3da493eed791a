#pragma once

#include "app/notices/FloatingNoticePanel.h"
#include "app/notices/PromptPanel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::testing {

// A notice window that records what it was told. A fade-out waits until the test ends it
// (finishFade), as a real animation would; a fade-in drops a fade-out still running.
struct ScriptedNoticePanel final : FloatingNoticePanel {
  void setFrame(const ScreenRect& f) override { frames.push_back(f); }
  bool isVisible() const override { return visible; }
  void fadeIn(double seconds) override {
    visible = true;
    fadeIns.push_back(seconds);
    pendingFade = nullptr;
  }
  void fadeOut(double seconds, std::function<void()> done) override {
    fadeOuts.push_back(seconds);
    pendingFade = std::move(done);
  }
  void orderOut() override { visible = false; }
  void finishFade() {
    if (auto done = std::move(pendingFade))
      done();
  }

  bool visible = false;
  std::vector<ScreenRect> frames;
  std::vector<double> fadeIns, fadeOuts;
  std::function<void()> pendingFade;
};

// The same for the verification card's window.
struct ScriptedPromptPanel final : PromptPanel {
  void setFrame(const ScreenRect& f) override { frames.push_back(f); }
  bool isVisible() const override { return visible; }
  void bringToFront() override { ++raised; }
  void fadeInAsKey(double seconds) override {
    visible = true;
    fadeIns.push_back(seconds);
    pendingFade = nullptr;
  }
  void fadeOut(double seconds, std::function<void()> done) override {
    fadeOuts.push_back(seconds);
    pendingFade = std::move(done);
  }
  void orderOut() override { visible = false; }
  void finishFade() {
    if (auto done = std::move(pendingFade))
      done();
  }

  bool visible = false;
  int raised = 0;
  std::vector<ScreenRect> frames;
  std::vector<double> fadeIns, fadeOuts;
  std::function<void()> pendingFade;
};

} // namespace orv::testing

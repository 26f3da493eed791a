#pragma once

#include "app/notices/FloatingNoticePanel.h"
#include "app/notices/PromptPanel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::testing {

// The fades of a scripted window: a fade-out waits until the test ends it (finishFade), as a
// real animation would; a fade-in drops a fade-out still running.
struct ScriptedFades {
  void fadingIn(double seconds) {
    visible = true;
    fadeIns.push_back(seconds);
    pendingFade = nullptr;
  }
  void fadingOut(double seconds, std::function<void()> done) {
    fadeOuts.push_back(seconds);
    pendingFade = std::move(done);
  }
  void finishFade() {
    if (auto done = std::move(pendingFade))
      done();
  }

  bool visible = false;
  std::vector<ScreenRect> frames;
  std::vector<double> fadeIns, fadeOuts;
  std::function<void()> pendingFade;
};

// A notice window that records what it was told.
struct ScriptedNoticePanel final : FloatingNoticePanel, ScriptedFades {
  void setFrame(const ScreenRect& f) override { frames.push_back(f); }
  bool isVisible() const override { return visible; }
  void fadeIn(double seconds) override { fadingIn(seconds); }
  void fadeOut(double seconds, std::function<void()> done) override {
    fadingOut(seconds, std::move(done));
  }
  void orderOut() override { visible = false; }
};

// The same for the verification card's window.
struct ScriptedPromptPanel final : PromptPanel, ScriptedFades {
  void setFrame(const ScreenRect& f) override { frames.push_back(f); }
  bool isVisible() const override { return visible; }
  void bringToFront() override { ++raised; }
  void fadeInAsKey(double seconds) override { fadingIn(seconds); }
  void fadeOut(double seconds, std::function<void()> done) override {
    fadingOut(seconds, std::move(done));
  }
  void orderOut() override { visible = false; }

  int raised = 0;
};

} // namespace orv::testing

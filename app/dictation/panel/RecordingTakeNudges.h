#pragma once

#include "app/dictation/panel/TakeNudges.h"

#include <vector>

namespace orv {

// Nudges that keep what a take told them, as short lines ("fallback:accessibility",
// "fallback:setting", "reset", "words:<text>", "silent", "started").
class RecordingTakeNudges final : public TakeNudges {
public:
  void noteClipboardFallback(bool accessibilityMissing) override {
    lines.push_back(accessibilityMissing ? "fallback:accessibility" : "fallback:setting");
  }
  void resetClipboardFallbackStreak() override { lines.push_back("reset"); }
  void recordDictatedWords(const std::string& text) override { lines.push_back("words:" + text); }
  void noteSilentTake() override { lines.push_back("silent"); }
  void takeStarted() override { lines.push_back("started"); }
  std::vector<std::string> lines;
};

} // namespace orv

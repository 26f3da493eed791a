#pragma once

#include <string>

namespace orv {

// What a take tells the nudge centre.
class TakeNudges {
public:
  virtual ~TakeNudges() = default;
  // The user had to paste by hand: `accessibilityMissing` false means auto-paste was off.
  virtual void noteClipboardFallback(bool accessibilityMissing) = 0;
  // A paste went through: the fallback streak starts again.
  virtual void resetClipboardFallbackStreak() = 0;
  virtual void recordDictatedWords(const std::string& text) = 0;
  virtual void noteSilentTake() = 0;
  // A take's panel has come on screen: a tip still showing would sit over it.
  virtual void takeStarted() {}
};

} // namespace orv

#pragma once

#include "platform/paste/PasteKeys.h"

#include <string>
#include <vector>

namespace orv {

// Paste keys that record each chord ("ctrl+v", "ctrl+shift+v"); `fail` makes them refuse.
// With `holdAnswer` the asynchronous chord waits for `answer` (the desktop's question).
class ScriptedPasteKeys final : public PasteKeys {
public:
  bool postPaste(bool terminal) override {
    if (fail)
      return false;
    chords.push_back(terminal ? "ctrl+shift+v" : "ctrl+v");
    return true;
  }
  void pressPaste(bool terminal, Done done) override {
    if (!holdAnswer)
      return PasteKeys::pressPaste(terminal, std::move(done));
    held = [this, terminal, done = std::move(done)](std::optional<PasteKeysError> error) {
      if (!error)
        postPaste(terminal);
      done(error);
    };
  }
  // Answers the held chord: none presses it.
  void answer(std::optional<PasteKeysError> error) {
    auto done = std::move(held);
    held = nullptr;
    if (done)
      done(error);
  }
  bool canPressShiftInsert() override { return shiftInsert; }
  void pressShiftInsert(Done done) override {
    chords.push_back("shift+insert");
    done(std::nullopt);
  }
  bool isAvailable() override { return available; }
  Consent consent() override { return consentState; }
  void refuseConsent() override { consentState = Consent::refused; }
  void askConsentAgain() override { consentState = Consent::notAsked; }

  bool fail = false;
  bool available = true;
  bool holdAnswer = false;
  bool shiftInsert = false; // the keys can press Shift+Insert
  Consent consentState = Consent::notNeeded;
  std::function<void(std::optional<PasteKeysError>)> held;
  std::vector<std::string> chords;
};

} // namespace orv

#pragma once

#include "platform/paste/PasteKeysError.h"

#include <functional>
#include <optional>

namespace orv {

// Types the paste chord into the focused window as if the user pressed it.
class PasteKeys {
public:
  // Where the desktop asks the user before an application may press keys (GNOME's remote
  // desktop question), whether it has been asked and what it said.
  enum class Consent { notNeeded, notAsked, granted, refused };
  using Done = std::function<void(std::optional<PasteKeysError>)>;

  virtual ~PasteKeys() = default;
  // Ctrl+V, or Ctrl+Shift+V for a terminal. False when the keys could not be sent.
  virtual bool postPaste(bool terminal) = 0;
  // The same chord, for desktops that may first have to ask the user: `done` runs once, on any
  // thread, with none when the keys were sent.
  virtual void pressPaste(bool terminal, Done done) {
    done(postPaste(terminal) ? std::nullopt : std::optional(PasteKeysError::unavailable));
  }
  // Shift+Insert, which pastes the clipboard in most toolkits and the primary selection in
  // terminals: the chord for a window nothing can be learnt of, with both selections holding
  // the text. `done` as for pressPaste; unavailable where these keys cannot press it.
  virtual bool canPressShiftInsert() { return false; }
  virtual void pressShiftInsert(Done done) { done(PasteKeysError::unavailable); }
  // Whether this desktop has a way to press the chord at all.
  virtual bool isAvailable() { return true; }
  virtual Consent consent() { return Consent::notNeeded; }
  // The user declined before the desktop's question; it is asked again only after
  // askConsentAgain.
  virtual void refuseConsent() {}
  virtual void askConsentAgain() {}
};

} // namespace orv

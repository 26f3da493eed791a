#pragma once

#include "app/dictation/hotkeys/DictationGate.h"
#include "app/onboarding/flow/Sticker.h"

#include <optional>
#include <string>

namespace orv {

// The texts of the notice that says why a dictation did not start.
struct DictationGateNoticeCopy {
  Sticker sticker = Sticker::note;
  std::string fallbackSymbol;
  std::string title;
  std::string detail;
  std::string actionTitle;
  std::string otherActionTitle; // a second button left of the first; none where empty
  bool operator==(const DictationGateNoticeCopy&) const = default;

  // Only a signed-out account and unfinished setup have a notice.
  static std::optional<DictationGateNoticeCopy> of(DictationGate gate);
  // A take's note waits for the backend (the take itself went through).
  static DictationGateNoticeCopy noteWaits(std::string title, std::string detail);
  // What the desktop's notification would have said, where no notification service runs.
  static DictationGateNoticeCopy notice(std::string title, std::string detail);
  // A take's paste keys met a press of the shortcut where the field cannot be read: nobody
  // can tell whether the text went in. Its buttons paste the text again and copy it again.
  static DictationGateNoticeCopy mayNotHavePasted();
};

} // namespace orv

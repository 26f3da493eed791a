#pragma once

#include "app/notices/PillNudgeAction.h"
#include "app/notices/PillNudgeKind.h"
#include "app/onboarding/flow/Sticker.h"

#include <string>

namespace orv {

// One nudge. Two nudges are the same when kind, title and detail are.
struct PillNudge {
  PillNudgeKind kind = PillNudgeKind::holdFn;
  Sticker sticker = Sticker::bolt;
  std::string fallbackSymbol;
  std::string title;
  std::string detail;
  std::string buttonTitle;
  PillNudgeAction action;

  bool operator==(const PillNudge& other) const {
    return kind == other.kind && title == other.title && detail == other.detail;
  }
};

} // namespace orv

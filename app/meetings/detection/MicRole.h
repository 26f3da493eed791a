#pragma once

#include "common/GoogleAmbrelleBase.h"

#include <optional>

namespace orv {

// What an application holding the microphone is to meeting detection: a native meeting
// application of a platform, or a web browser whose meeting the detector has to see.
struct MicRole {
  enum class Kind { meetingApp, browser };
  Kind kind = Kind::browser;
  std::optional<GoogleAmbrelleBase::Platform> platform; // meetingApp only

  static MicRole meetingApp(GoogleAmbrelleBase::Platform p) { return {Kind::meetingApp, p}; }
  static MicRole browser() { return {Kind::browser, std::nullopt}; }
  bool operator==(const MicRole&) const = default;
};

} // namespace orv

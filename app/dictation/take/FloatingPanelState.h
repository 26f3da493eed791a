#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string_view>
#include <utility>

namespace orv {

// The phase of a dictation take, as the panel and the pill show it. Raw values are exact and
// case-sensitive (fromRawValue).
enum class FloatingPanelState {
  recording,
  processing,
  reviewing,
  done,
  cancelled,
  error,
  noSpeech
};

template <> struct EnumCases<FloatingPanelState> {
  static constexpr std::string_view typeName = "FloatingPanelState";
  static constexpr std::array cases{
      std::pair{FloatingPanelState::recording, std::string_view("recording")},
      std::pair{FloatingPanelState::processing, std::string_view("processing")},
      std::pair{FloatingPanelState::reviewing, std::string_view("reviewing")},
      std::pair{FloatingPanelState::done, std::string_view("done")},
      std::pair{FloatingPanelState::cancelled, std::string_view("cancelled")},
      std::pair{FloatingPanelState::error, std::string_view("error")},
      std::pair{FloatingPanelState::noSpeech, std::string_view("noSpeech")},
  };
};

} // namespace orv

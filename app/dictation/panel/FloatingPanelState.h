#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The phase of a dictation take, as the panel and the pill show it.
enum class FloatingPanelState {
  recording,
  processing,
  reviewing,
  done,
  cancelled,
  error,
  noSpeech
};

std::string_view rawValue(FloatingPanelState state);
// Exact (case-sensitive) match of one of the seven raw values; nothing otherwise.
std::optional<FloatingPanelState> floatingPanelState(std::string_view raw);

} // namespace orv

template <> struct std::hash<orv::FloatingPanelState> {
  size_t operator()(orv::FloatingPanelState s) const noexcept {
    return std::hash<std::string_view>{}(orv::rawValue(s));
  }
};

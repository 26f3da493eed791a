/*
 * Maps each panel state to its text name and back through one shared table, so that the two
 * directions cannot disagree.
 */
#include "app/dictation/panel/FloatingPanelState.h"

#include <array>
#include <utility>

namespace orv {
namespace {

// A new enumerator needs a row here and a larger array size; without the row its name comes out
// empty and its text is not recognised.
constexpr std::array<std::pair<FloatingPanelState, std::string_view>, 7> kRawValues{{
    {FloatingPanelState::recording, "recording"},
    {FloatingPanelState::processing, "processing"},
    {FloatingPanelState::reviewing, "reviewing"},
    {FloatingPanelState::done, "done"},
    {FloatingPanelState::cancelled, "cancelled"},
    {FloatingPanelState::error, "error"},
    {FloatingPanelState::noSpeech, "noSpeech"},
}};

} // namespace

std::string_view rawValue(FloatingPanelState state) {
  for (const auto& [s, raw] : kRawValues)
    if (s == state)
      return raw;
  return {};
}

std::optional<FloatingPanelState> floatingPanelState(std::string_view raw) {
  for (const auto& [s, r] : kRawValues)
    if (r == raw)
      return s;
  return std::nullopt;
}

} // namespace orv

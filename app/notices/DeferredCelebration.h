#pragma once

#include <optional>
#include <utility>

namespace orv {

// The highest milestone of a take waiting for the take's text to be handled, with where the
// take's panel sat. A lower or equal offer leaves the pending one.
template <class Milestone, class Anchor> struct DeferredCelebration {
  std::optional<std::pair<Milestone, Anchor>> pending;

  void offer(Milestone milestone, Anchor anchor) {
    if (!pending || pending->first < milestone)
      pending = std::pair{milestone, std::move(anchor)};
  }
  std::optional<std::pair<Milestone, Anchor>> take() {
    return std::exchange(pending, std::nullopt);
  }
};

} // namespace orv

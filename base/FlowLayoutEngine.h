#pragma once

#include <optional>
#include <vector>

namespace orv {

// The wrapping row layout shared by every chip row: children at their ideal sizes, left to
// right, a new row when the next child would end beyond the limit (the first child of a row
// never wraps), rows top-aligned and `spacing` apart. The Qt layouts wrap it; a policy holds
// the few rules in which their users differ.
struct FlowLayoutEngine {
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
  };
  struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
  };
  struct Policy {
    // A proposed width of 0 or less counts as no width at all (one row).
    bool nonPositiveWidthIsUnbounded = false;
    // The measured width never exceeds the proposal, even when a child overflows it.
    bool capWidthAtProposal = false;
  };

  double spacing = 0;
  Policy policy{};

  // The size the children need for a proposed width (none: unbounded); the height proposed is
  // not asked, and no children need (0, 0).
  Size measure(const std::vector<Size>& children, std::optional<double> proposedWidth) const;
  // Each child's frame inside `bounds`, at its ideal size; wraps against the bounds' right edge.
  std::vector<Rect> place(const std::vector<Size>& children, const Rect& bounds) const;
};

} // namespace orv

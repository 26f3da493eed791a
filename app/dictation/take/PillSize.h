#pragma once

namespace orv {

// The drawn pill of the floating panel: its size and corner radius in points.
struct PillSize {
  double width = 0;
  double height = 0;
  double cornerRadius = 0;
  bool operator==(const PillSize&) const = default;
};

} // namespace orv

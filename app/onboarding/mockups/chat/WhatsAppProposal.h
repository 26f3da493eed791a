#pragma once

#include "base/FlowLayoutEngine.h"

#include <optional>

namespace orv {

// A size proposed to a view, each side absent (unspecified: "your ideal"), infinite (unbounded)
// or a length.
struct WhatsAppProposal {
  // The plain sizes and frames the chip rows' layout uses too.
  using Size = FlowLayoutEngine::Size;
  using Rect = FlowLayoutEngine::Rect;

  std::optional<double> width;
  std::optional<double> height;
  bool operator==(const WhatsAppProposal&) const = default;

  static WhatsAppProposal unspecified() { return {}; }
};

} // namespace orv

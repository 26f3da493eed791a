#pragma once

#include "app/onboarding/mockups/chat/WhatsAppProposal.h"

#include <optional>

namespace orv {

// Keeps the end of one unwrapped line in view: the line always takes its ideal size; it starts
// at the bounds' leading edge when it fits and is shifted left by its overflow when it is
// wider, so its end meets the trailing edge. The container reports the proposed width (the
// line's ideal width when none is proposed) and the line's ideal height; it clips nothing.
struct WhatsAppTailAlign {
  // `ideal`: the child's size for an unspecified proposal; none: no child (0 × 0).
  static WhatsAppProposal::Size sizeThatFits(const WhatsAppProposal& proposal,
                                             const std::optional<WhatsAppProposal::Size>& ideal);
  // The child's frame: its leading-centre point at (left + min(width − ideal width, 0), middle).
  static std::optional<WhatsAppProposal::Rect>
  place(const WhatsAppProposal::Rect& bounds, const std::optional<WhatsAppProposal::Size>& ideal);
};

} // namespace orv

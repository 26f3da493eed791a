/*
 * Places one unwrapped line at its ideal size so that an overlong line shows its end, not its
 * start.
 */
#include "app/onboarding/mockups/chat/WhatsAppTailAlign.h"

#include <algorithm>

namespace orv {

WhatsAppProposal::Size
WhatsAppTailAlign::sizeThatFits(const WhatsAppProposal& proposal,
                                const std::optional<WhatsAppProposal::Size>& ideal) {
  if (!ideal)
    return {};
  return {proposal.width.value_or(ideal->width), ideal->height};
}

std::optional<WhatsAppProposal::Rect>
WhatsAppTailAlign::place(const WhatsAppProposal::Rect& bounds,
                         const std::optional<WhatsAppProposal::Size>& ideal) {
  if (!ideal)
    return std::nullopt;
  // In bounds 200 wide at x 10, a line of 260 starts at -50 and ends at 210; a line of 150 stays
  // at 10.
  const double x = bounds.x + std::min(bounds.width - ideal->width, 0.0);
  const double middle = bounds.y + bounds.height / 2;
  return WhatsAppProposal::Rect{x, middle - ideal->height / 2, ideal->width, ideal->height};
}

} // namespace orv

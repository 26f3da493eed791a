/*
 * Narrows the width offered to a single child and takes the child's answer as its own size.
 */
#include "app/onboarding/mockups/chat/WhatsAppCapWidth.h"

#include <algorithm>

namespace orv {

WhatsAppProposal WhatsAppCapWidth::offered(const WhatsAppProposal& proposal) const {
  // With a cap of 300, a width of 500 becomes 300 and 200 stays; a negative width passes through
  // unclamped.
  return {std::min(cap, proposal.width.value_or(cap)), proposal.height};
}

WhatsAppProposal::Size WhatsAppCapWidth::sizeThatFits(const WhatsAppProposal& proposal,
                                                      const Measure& child) const {
  if (!child)
    return {};
  return child(offered(proposal));
}

std::optional<WhatsAppProposal::Rect> WhatsAppCapWidth::place(const WhatsAppProposal::Rect& bounds,
                                                              bool hasChild) {
  if (!hasChild)
    return std::nullopt;
  return bounds;
}

} // namespace orv

#pragma once

#include "app/onboarding/mockups/chat/WhatsAppProposal.h"

#include <functional>
#include <optional>

namespace orv {

// Caps how wide its one child (a bubble's content) may grow: the child is offered the smaller
// of `cap` and the proposed width (an unspecified or unbounded width offers `cap`), and the
// child's answer is the container's size. The child sits at the bounds' top-leading corner.
struct WhatsAppCapWidth {
  using Measure = std::function<WhatsAppProposal::Size(const WhatsAppProposal&)>;

  double cap = 0;

  // The proposal passed on to the child.
  WhatsAppProposal offered(const WhatsAppProposal& proposal) const;
  // No child (`child` empty): 0 × 0. The child is measured once.
  WhatsAppProposal::Size sizeThatFits(const WhatsAppProposal& proposal, const Measure& child) const;
  // The child's frame in `bounds` (it is proposed exactly that size); none without a child.
  static std::optional<WhatsAppProposal::Rect> place(const WhatsAppProposal::Rect& bounds,
                                                     bool hasChild);
};

} // namespace orv

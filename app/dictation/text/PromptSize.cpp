/*
 * Estimates the token cost of a rewrite from byte lengths. The window check and the answer limit
 * both build on the same estimate of message, instructions and structured-answer extra.
 */
#include "app/dictation/text/PromptSize.h"

#include "app/dictation/text/StylePrompts.h"

#include <algorithm>

namespace orv::OnDeviceStyler {
namespace {

constexpr long contextWindow = 4096;
constexpr long fixedOverhead = 214;
constexpr long answerRoom = 4064;
constexpr long structuredExtra = 300;
constexpr long leastLimit = 48;

struct Estimate {
  long user = 0;
  long instructions = 0;
  long extra = 0;
};

Estimate estimate(const Request& request) {
  return {tokenEstimate(userMessage(request.text)), tokenEstimate(systemPrompt(request)),
          outputShape(request) == OutputShape::plain ? 0 : structuredExtra};
}

} // namespace

long tokenEstimate(std::string_view text) {
  return (static_cast<long>(text.size()) + 2) / 3;
}

long contextTokens(const Request& request) {
  const Estimate e = estimate(request);
  return e.user + (8 * e.user) / 5 + e.instructions + e.extra + fixedOverhead;
}

bool fitsContextWindow(const Request& request) {
  return contextTokens(request) <= contextWindow;
}

long responseTokenLimit(const Request& request) {
  const Estimate e = estimate(request);
  const long room = answerRoom - e.instructions - e.user - e.extra;
  const long wanted = (3 * e.user) / 2 + 64;
  // The minimum is applied last, so it holds even when the room is negative. A message of 100
  // tokens wants 150 + 64 = 214, and gets less only if the room is smaller.
  return std::max(std::min(room, wanted), leastLimit);
}

} // namespace orv::OnDeviceStyler

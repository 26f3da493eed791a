#pragma once

#include "app/dictation/text/StylerRequest.h"

#include <cstddef>
#include <string_view>

namespace orv::OnDeviceStyler {

// Sizing of a rewrite for a model with a 4096-token context window. Tokens are estimated from
// UTF-8 bytes (three to a token), not counted by a tokenizer, so a request that cannot fit is
// known before any model work starts.

// (bytes + 2) / 3.
long tokenEstimate(std::string_view text);
// The tokens a rewrite of the request takes: the user message of the request's own text with
// the reply's share (8/5 of it), the instructions, 300 more for a list or meeting answer and a
// fixed overhead.
long contextTokens(const Request& request);
// contextTokens fit the window.
bool fitsContextWindow(const Request& request);
// The longest answer to ask for: one and a half times the message plus 64, less when the window
// has no room for that, never below 48.
long responseTokenLimit(const Request& request);

} // namespace orv::OnDeviceStyler

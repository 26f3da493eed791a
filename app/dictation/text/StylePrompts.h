#pragma once

#include "app/dictation/text/OutputShape.h"
#include "app/dictation/text/StylerRequest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv::OnDeviceStyler {

// What the on-device model is told for one rewrite. Every piece of outside text (the dictation,
// the destination guide, spelling words, voice and examples) loses its dictation tags and most
// of it is folded onto one line and cut, so that the dictation stays data.

// The instructions: role text, format guide, destination guide, spelling list and voice, as
// blocks separated by blank lines; absent blocks leave no gap.
std::string systemPrompt(const Request& request);
// The user message around the text the model rewrites.
std::string userMessage(std::string_view text);
OutputShape outputShape(const Request& request);

// The format guide of a key: a pocket, or "code", "calendar" or "prompt". `compresses` chooses
// the short chat guide for "text"; unknown keys get the clean-note guide.
std::string_view formatGuide(std::string_view key, bool compresses);
// How the speaker writes (voice line and up to three examples), or nothing.
std::optional<std::string> voiceSection(const Request& request);
// The text without dictation tags, folded onto one line, trimmed and cut to `limit`
// characters; nothing when absent or empty.
std::optional<std::string> promptSafe(const std::optional<std::string>& text, std::size_t limit);

// The destination's lower-cased text holds the phrase ("coding prompt", "calendar entry").
bool destinationHolds(const Request& request, std::string_view phrase);
// The destination is a coding agent: its own role text, guide, budget and guard key.
bool isCodingPrompt(const Request& request);

} // namespace orv::OnDeviceStyler

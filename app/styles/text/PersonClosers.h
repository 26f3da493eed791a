#pragma once

#include "app/styles/text/PersonStyleHabits.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Closing steps of a person-style rewrite: the person's own wording for stock closers and
// phrases, and emoji placed the way the person places them.
namespace orv::OnDeviceStyler {

// "💭" and "🤔".
const std::vector<std::string>& thinkingEmojis();

std::string useOwnClosers(std::string_view text, const std::vector<std::string>& samples,
                          const PersonStyleHabits& habits);
// One emoji where the person would have one, when the text has none.
std::string addPersonEmoji(std::string_view text, const PersonStyleHabits& habits,
                           bool questionFlag);
// Thinking emoji only beside a request for thoughts, or on a question where the person puts them.
std::string placeThinkingEmojis(std::string_view text, const PersonStyleHabits& habits,
                                const std::set<std::string>& questionEmojis);
// No more emoji lines than the person's rate allows.
std::string capEmojiLines(std::string_view text, const PersonStyleHabits& habits);
// "Great. 😊" gives "Great 😊".
std::string dropStopBeforeEmoji(std::string_view line);

} // namespace orv::OnDeviceStyler

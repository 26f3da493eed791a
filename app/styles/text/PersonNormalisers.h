#pragma once

#include "app/styles/text/PersonStyleHabits.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Wording steps of the clean-up of a person-style rewrite: they undo habits of the model that
// the person does not share, or put back what the dictation said and the model dropped.
namespace orv::OnDeviceStyler {

// Short forms and their long forms, in the order they are written out.
const std::vector<std::pair<std::string, std::string>>& textSpeakPairs();
// Apostrophe-less forms that are words of their own ("well", "its" is not one).
const std::vector<std::string>& contractionExclusions();
// Words after which a dictated clause break is put back.
const std::vector<std::string>& clauseStartWords();

// Short forms written out, unless the person's samples use them.
std::string expandTextSpeak(std::string_view text, const std::vector<std::string>& samples);
// The apostrophes of the body's contractions put back where the rewrite dropped them.
std::string restoreApostrophes(std::string_view text, std::string_view body);
// A reply-style "Sure!" taken off a line, unless the body itself starts so.
std::string stripAcknowledgement(std::string_view line, std::string_view body);
// Only the emoji the person uses (or their form of it).
std::string filterEmojis(std::string_view text, const PersonStyleHabits& habits);
// True when the person clearly writes " & " for " and ".
bool prefersAmpersand(const PersonStyleHabits& habits, const std::vector<std::string>& samples);
// A comma put back where the body started a clause that the rewrite ran on.
std::string restoreClauseCommas(std::string_view text, std::string_view body);

} // namespace orv::OnDeviceStyler

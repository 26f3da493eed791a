#pragma once

#include "app/dictation/text/LexicalTagger.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::OnDeviceStyler {

// The least share of the take's content stems an answer must keep, and the most share of new
// content stems it may add, for a pocket.
struct KeptAndAddedLimits {
  double minKept = 0;
  double maxAdded = 0;
  bool operator==(const KeptAndAddedLimits&) const = default;
};
KeptAndAddedLimits keptAndAddedLimits(std::string_view pocket, bool compresses);

// Judges a cleaned model answer against the text the model was given. Gives the reason tag of
// the first check that fails ("name-lost", "number-added", "dropped-40pct" ...), or nothing when
// the answer may be used. `pocket` is "code" for a coding prompt, else the request's pocket.
std::optional<std::string> guardReason(std::string_view given, std::string_view answer,
                                       std::string_view pocket,
                                       const std::vector<std::string>& vocabulary,
                                       const std::optional<std::string>& userName, bool compresses);

// The tag of the check that a word of the user's name or of the vocabulary appears in the answer
// without having been said.
inline constexpr std::string_view termAddedTag = "term-added";

// "list-detail-lost" when a noun, adjective, adverb or number of the take did not survive into
// the list answer; nothing otherwise.
std::optional<std::string> listDetailLost(std::string_view given, std::string_view answer);
std::optional<std::string> listDetailLost(std::string_view given, std::string_view answer,
                                          const LexicalTagger& tagger);

// The single word before the first ":" of the answer's first line, lower-cased ("Speaker: hi"
// gives "speaker"); nothing when there is no colon or more than one word before it.
std::optional<std::string> speakerLabel(std::string_view answer);
// The word is within one edit (two for words of more than 4 characters) of a member of the
// list, or is two or three neighbouring members run together ("backend" and "back", "end").
bool nearMatch(std::string_view word, const std::vector<std::string>& words);
// Single-character insertions, deletions and substitutions between two texts.
std::size_t editDistance(std::string_view a, std::string_view b);
// The characters of the text among ". ? ! , ; :" and line feed, in order.
std::string punctuationMarks(std::string_view text);

} // namespace orv::OnDeviceStyler

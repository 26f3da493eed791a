#pragma once

#include "base/TextRange.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orv::OnDeviceStyler {

// The words of a text: lower-cased, apostrophes (' and ’) removed, split at every character that
// is not a letter, mark or number; empty pieces dropped; order and duplicates kept.
std::vector<std::string> wordTokens(std::string_view text);

// The byte ranges of the text's runs of letters, numbers and apostrophes (' and ’), in order:
// what the pattern [\p{L}\p{N}'’]+ finds, read in one pass.
std::vector<TextRange> letterNumberRuns(std::string_view text);

// A light English suffix stripper for comparing words, not for display ("flies" gives "fly",
// "watches" gives "watch"). Expects a lower-case word.
std::string stem(std::string_view word);

// The stems of the tokens that carry content: longer than 2 characters, not stop words, without
// decimal digits and not number words; in order, duplicates kept.
std::vector<std::string> contentStems(const std::vector<std::string>& tokens);

// The stem of every member of the set, in the set's iteration order.
std::vector<std::string> stemsOf(const std::unordered_set<std::string>& words);

// The words of the list that are members of the set (exact comparison), in list order.
std::vector<std::string> wordsInSet(const std::vector<std::string>& words,
                                    const std::unordered_set<std::string>& set);

} // namespace orv::OnDeviceStyler

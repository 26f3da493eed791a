#pragma once

#include <string_view>

namespace orv {

// The word lists behind GazetteerNameTagger (lower case).
struct NameGazetteer {
  static bool isGivenName(std::string_view word);
  // Given names that are also everyday words ("will", "may", "grace").
  static bool isCommonWord(std::string_view word);
  static bool isTitle(std::string_view word); // mr, mrs, ms, dr, prof, ...
  static bool isCompanySuffix(std::string_view word);
  // The number of words (1..3) of a known place starting at `words`, or 0.
  static std::size_t placeLength(const std::string_view* words, std::size_t available);
  // False when no place of several words starts with this lower-case word.
  static bool mayStartLongerPlace(std::string_view word);
};

} // namespace orv

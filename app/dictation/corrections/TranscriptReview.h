#pragma once

#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/corrections/SpellChecker.h"

#include <optional>
#include <string>
#include <vector>

// The wording review of a note: the words the spell checker does not know and the user has not
// saved anywhere, most repeated first.
namespace orv::TranscriptReview {

struct Finding {
  std::string word;    // as written at its first flagged occurrence
  std::string context; // the sentence of that occurrence, trimmed
  int count = 0;
  std::optional<std::string> suggestion;
  bool operator==(const Finding&) const = default;
};

const std::vector<std::string>& ignoredWords();

std::vector<Finding> findings(const std::string& text, const std::vector<std::string>& customWords,
                              const std::vector<PersonalCorrections::Rule>& corrections,
                              size_t limit, SpellChecker& checker);

} // namespace orv::TranscriptReview

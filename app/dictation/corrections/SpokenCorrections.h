#pragma once

#include "base/IcuRegex.h"

#include <optional>
#include <string>
#include <unicode/unistr.h>
#include <vector>

// Resolves the corrections people make while they speak ("Tuesday, no wait, Wednesday";
// "scratch that").
namespace orv {

std::string applySpokenSelfCorrections(const std::string& text);

namespace SpokenCorrections {

const std::vector<std::string>& replacePhrases();
const std::vector<std::string>& scratchPhrases();
const std::vector<std::string>& restartPrefixes();

// The phrases ordered by descending character count, equal lengths in listed order.
std::vector<std::string> sortLongestFirst(std::vector<std::string> phrases);

const IcuRegex& correctionMarkerPattern();
std::optional<std::string> classifyCorrectionToken(const std::string& word);

struct Token {
  icu::UnicodeString text;    // colons trimmed
  int32_t start = 0, end = 0; // UTF-16 range of the whole run
};
std::vector<Token> correctionTokens(const icu::UnicodeString& text);
icu::UnicodeString replaceCorrectedWords(const icu::UnicodeString& before,
                                         const icu::UnicodeString& after);
icu::UnicodeString dropLastSentence(const icu::UnicodeString& text);
icu::UnicodeString appendClause(const icu::UnicodeString& clause,
                                const icu::UnicodeString& previous);
int32_t endOfLastSentence(const icu::UnicodeString& text);
bool beginsWithRestartPhrase(const icu::UnicodeString& text);

} // namespace SpokenCorrections
} // namespace orv

/*
 * Supplies the user's name and special words, and decides whether a rewrite has lost any of those
 * words. terms joins the dictionary with the target spellings of the personal corrections, and
 * losesTerm counts each one in the reference and the candidate. Whatever a count cannot settle is
 * treated as kept.
 */
#include "app/dictation/enhancement/VoiceService.h"

#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "base/IcuRegex.h"
#include "base/SettingsStore.h"
#include "base/SystemAccount.h"
#include "base/TextJoin.h"
#include "base/UnicodeText.h"

namespace orv {

namespace {

// Whole-word, exact-case occurrences of a term; none when its pattern cannot be built.
std::optional<size_t> occurrences(const IcuRegex& pattern, const std::string& text) {
  // Giving up must stay distinct from zero matches, which losesTerm would read as a loss.
  bool failed = false;
  size_t n = pattern.findAll(text, &failed).size();
  if (failed)
    return std::nullopt;
  return n;
}

} // namespace

std::string VoiceService::accountFullName() {
  return SystemAccount::fullName();
}

std::string VoiceService::userFirstName() const {
  std::string name = env_.settings.string(userNameKey).value_or("");
  if (name.empty())
    name = accountFullName();
  size_t start = name.find_first_not_of(' ');
  // Nothing but spaces, or nothing at all; substr would throw for this start.
  if (start == std::string::npos)
    return name;
  // "  Ann Lee" gives start 2 and a length of 5 - 2, so "Ann". Without a later space the length is
  // huge and substr stops at the end.
  return name.substr(start, name.find(' ', start) - start);
}

std::optional<std::string> VoiceService::customDictionaryList() const {
  auto words = env_.settings.stringList(customDictionaryKey);
  if (!words)
    return std::nullopt;
  return TextJoin::joined(CustomDictionaryService::contextualStrings(*words), ",");
}

std::vector<std::string> VoiceService::terms() const {
  auto all = CustomDictionaryService::contextualStrings(
      env_.settings.stringList(customDictionaryKey).value_or(std::vector<std::string>{}));
  for (auto& target : PersonalCorrections::targetSpellings(env_.settings))
    all.push_back(std::move(target));
  // Duplicates stay in; losesTerm merely checks them twice.
  return all;
}

bool VoiceService::losesTerm(const std::string& candidate, const std::string& reference,
                             const std::vector<std::string>& terms) {
  for (const auto& term : terms) {
    // The match is exact, so a term the reference does not hold as text is never lost.
    if (term.empty() || reference.find(term) == std::string::npos)
      continue;
    // Combining marks count as part of a word here, unlike in keepsCodeTerms.
    auto pattern = IcuRegex::tryCompile("(?<![\\p{L}\\p{M}\\p{N}_])" + IcuRegex::escape(term) +
                                        "(?![\\p{L}\\p{M}\\p{N}_])");
    if (!pattern)
      continue;
    const IcuRegex limited = pattern->withStepLimit(IcuRegex::takeTermStepLimit);
    auto inReference = occurrences(limited, reference);
    // The term occurs only inside a longer word, such as "Go" in "Google".
    if (!inReference || *inReference == 0)
      continue;
    auto inCandidate = occurrences(limited, candidate);
    if (!inCandidate)
      continue; // a search that gave up tells nothing about the term
    // Two before and one after is a loss; extra occurrences are fine.
    if (*inCandidate < *inReference)
      return true;
  }
  return false;
}

std::string VoiceService::guardTerms(const std::string& candidate, const std::string& reference,
                                     const std::vector<std::string>& terms) {
  return losesTerm(candidate, reference, terms) ? reference : candidate;
}

} // namespace orv

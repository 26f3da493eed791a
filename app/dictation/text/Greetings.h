#pragma once

#include "app/dictation/text/StylerSpan.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::OnDeviceStyler {

// A spoken greeting as it will be written ("Hi Sam,") and how many spans it took.
struct Greeting {
  std::string line;
  std::size_t consumed = 0;
  bool operator==(const Greeting&) const = default;
};

// Reads the greeting a take opens with ("hi sam and kelly ..." gives "Hi Sam and Kelly,"):
// a greeting phrase, then an addressee ("Sir or Madam"), a title and name ("Dr Lee"), an
// addressee word ("team") or one or two first names. Nothing when the take does not open with
// a greeting or nothing follows it.
std::optional<Greeting> parseGreeting(std::string_view text, const std::vector<Span>& spans);

// Span `index` can be a name after a greeting: not the first span, not a word that is never a
// name ("how", "thanks", "so" ...), only letters, apostrophes and hyphens, and not the start of
// a new sentence or line.
bool isNameCandidate(std::size_t index, const std::vector<Span>& spans, std::string_view text);

// The words start with the words of the phrase (split at blanks).
bool startsWithPhrase(const std::vector<std::string>& words, std::string_view phrase);

// The phrase split at blanks.
std::vector<std::string> phraseWords(std::string_view phrase);

} // namespace orv::OnDeviceStyler

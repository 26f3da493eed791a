#pragma once

#include "app/dictation/text/NameTagger.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace orv::OnDeviceStyler {

// The names a rewrite of the text must keep, as lower-case keys (letters and digits only):
// words capitalised inside a sentence and the names the tagger finds, less short greeting and
// title words, stop words, fillers and words with digits.
std::unordered_set<std::string> protectedTerms(std::string_view text);
std::unordered_set<std::string> protectedTerms(std::string_view text, const NameTagger& tagger);

} // namespace orv::OnDeviceStyler

#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The words the recogniser of the current take is steered towards: filled for takes into
// coding tools, emptied for every other take, read whole when a Whisper transcription starts.
class TakeVocabulary {
public:
  static TakeVocabulary& shared();

  std::vector<std::string> words() const; // a copy, under the lock
  void setWords(std::vector<std::string> words);

  // "Glossary: " + the accepted words joined with ", " + ".", at most 399 characters; nothing
  // when no word qualifies.
  static std::optional<std::string> glossaryLine(const std::vector<std::string>& words);
  // True when a transcript only repeats the glossary prompt instead of what was said.
  static bool isGlossaryEcho(std::string_view transcript, std::string_view glossaryLine);
  // The lower-cased words after "glossary:" (the whole line without it), punctuation removed.
  static std::set<std::string> glossaryWords(std::string_view glossaryLine);

private:
  mutable std::mutex lock_;
  std::vector<std::string> words_;
};

} // namespace orv

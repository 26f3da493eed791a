#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/dictation/transcription/TakeKeywords.h"
#include "base/OwnerToken.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class Accessibility;
class CodingVocabularyStore;
class CodingWindowWords;
class Executor;
class Workspace;

// The words the recogniser of the current take is steered towards: filled for takes into
// coding tools, emptied for every other take, read whole when a Whisper transcription starts.
// A coding take is seeded at its start with the best stored identifiers and the built-in coding
// terms, then refreshed once by a harvest of the identifiers around the coding window's caret.
class TakeVocabulary {
public:
  using WordsReply = std::function<void(std::vector<std::string>)>;

  // What the take-start step and its harvest use; absent pieces are the application's own.
  struct Harvesting {
    Executor* main = nullptr;                 // the main executor
    CodingVocabularyStore* store = nullptr;   // the shared store
    CodingWindowWords* windowWords = nullptr; // the shared window words
    Workspace* workspace = nullptr;           // the shared workspace
    Accessibility* accessibility = nullptr;   // the shared accessibility, for its trust
    // Whether an application's fields must not be read (default: correction learning's list).
    std::function<bool(const std::optional<std::string>& bundleIdentifier)> isExcluded;
    // The identifiers around the caret of a process (default: a new detector client's answer).
    std::function<void(std::int32_t processIdentifier, WordsReply done)> codingWords;
  };

  // One harvest in flight, as its result is applied.
  struct Harvest {
    std::string token;
    std::vector<std::string> seed; // the stored identifiers the take was seeded with
    TakeKeywords* keywords = nullptr;
    Harvesting harvesting;
  };

  static TakeVocabulary& shared();

  // At the start of every take, on the main thread: empties both word lists, seeds a coding
  // take's vocabulary and starts its harvest; any other take gets no words.
  void prepare(const std::optional<NoteSourceContext>& source, TakeKeywords& keywords,
               Harvesting harvesting);
  void prepare(const std::optional<NoteSourceContext>& source, TakeKeywords& keywords);
  // Applies a harvest's words while no later take has begun; main thread.
  void harvestWindowWords(const Harvest& harvest, const std::vector<std::string>& words);
  // Names the harvest whose result is still wanted; main thread.
  const std::optional<std::string>& codingHarvestToken() const { return codingHarvestToken_; }

  std::vector<std::string> words() const; // a copy, under the lock
  void setWords(std::vector<std::string> words);

  // "Glossary: " + the accepted words joined with ", " + ".", at most 399 characters; nothing
  // when no word qualifies.
  static std::optional<std::string> glossaryLine(const std::vector<std::string>& words);
  // True when a transcript only repeats the glossary prompt instead of what was said.
  static bool isGlossaryEcho(std::string_view transcript, std::string_view glossaryLine);
  // The lower-cased words after "glossary:" (the whole line without it), punctuation removed.
  static std::set<std::string> glossaryWords(std::string_view glossaryLine);

  static constexpr int64_t seedLimit = 40;
  static constexpr size_t vocabularyLimit = 60;

private:
  static Harvesting filled(Harvesting harvesting);

  mutable std::mutex lock_;
  std::vector<std::string> words_;
  std::optional<std::string> codingHarvestToken_;
  OwnerToken<TakeVocabulary> life_{this}; // last: ends first
};

} // namespace orv

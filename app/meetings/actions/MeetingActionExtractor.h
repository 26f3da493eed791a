#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "base/Crypto.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orv {

class ActionsService;
class SettingsStore;

// Finds the follow-up actions of a note through the backend: its open items, or, for a long
// transcript with none, the backend's extraction. Remembers in memory the (note, transcript)
// pairs that gave nothing. A take's text has no backend note: that path fails `notConfigured`.
class MeetingActionExtractor {
public:
  struct ExtractionError : std::exception {
    enum class Code { notConfigured };
    Code code = Code::notConfigured;

    explicit ExtractionError(Code c = Code::notConfigured) : code(c) {}
    const char* what() const noexcept override {
      return "Action extraction is not configured on this computer.";
    }
    bool operator==(const ExtractionError& other) const { return code == other.code; }
  };

  using Done = std::function<void(Outcome<std::vector<MeetingAction>>)>;

  // A take's text: fails with `notConfigured`; `done` runs once, on the calling thread.
  void extract(const std::string& text, const Done& done) const;

  // The note's actions, sorted by priority. Call on the main thread; `done` runs once on
  // `main`. A failed request is passed on unchanged and leaves `emptyResultKeys` alone.
  static void extract(int64_t noteId, std::string transcript, ActionsService& service,
                      Executor& main, SettingsStore& defaults, Done done);

  // "<note id>#<hex SHA-256 of the transcript's bytes, untrimmed>".
  static std::string cacheKey(int64_t noteId, const std::string& transcript);
  // Two lower-case hexadecimal digits per byte, in order.
  static std::string hexDigest(const ByteVector& digest);
  // The keys whose latest extraction found nothing; main thread only, never saved. Reading it
  // through this runs the legacy purge first.
  static std::set<std::string>& emptyResultKeys(SettingsStore& defaults);
  // Removes the old stored action lists ("meetingActions.v1"), once per process.
  static void purgeLegacyCache(SettingsStore& defaults);

  // The number of user-perceived characters a transcript must have, trimmed, to be extracted.
  static constexpr size_t minimumExtractLength = 200;
};

} // namespace orv

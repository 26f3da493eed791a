#pragma once

#include "common/FocusedFieldReader.h"
#include "common/GoogleAmbrelleBase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace orv {

// The detector service's five calls on its socket (named after the bundle identifier +
// ".Ambrelle"): the method names, and each reply's keys as the service sends them. Strings are
// never null; every call is answered once.
struct AmbrelleProtocol {
  static constexpr const char* serviceSuffix = ".Ambrelle";
  // {"trackedID", "trackedCode"}, each absent when there is none.
  static constexpr const char* observe = "observe";
  static constexpr const char* requestAccessibility = "requestAccessibility";
  // {"pid"}: a 32-bit process identifier.
  static constexpr const char* browserHost = "browserHost";
  static constexpr const char* focusedField = "focusedField";
  static constexpr const char* codingWords = "codingWords";

  // The observation statuses on the wire.
  enum class Status : std::int64_t { none = 0, active = 1, ended = 2, seen = 3, lobby = 4 };

  // {"status", "id", "code", "trusted"}; without trust, status 0 and empty strings.
  static nlohmann::json observeReply(const GoogleAmbrelleBase::Observation& observation,
                                     const std::string& trackedCode);
  static nlohmann::json untrustedObserveReply();
  static nlohmann::json trustReply(bool trusted);           // {"trusted"}
  static nlohmann::json hostReply(const std::string& host); // {"host"}
  static nlohmann::json fieldReply(const FocusedFieldReader::Snapshot& snapshot);
  static nlohmann::json wordsReply(const std::string& wordsByLine); // {"words"}
};

} // namespace orv

#pragma once

#include "base/Clock.h"
#include "base/JsonReader.h"
#include "base/JsonWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace orv {

// One spelling the user corrected after a paste: the word as the take wrote it and as the user
// wrote it instead. A promoted candidate that is not declined is a learned spelling. Dates are
// JSON numbers of seconds since 1 January 2001 00:00:00 UTC.
struct CorrectionCandidate {
  static constexpr std::string_view jsonTypeName = "CorrectionCandidate";

  std::string wrongWord;
  std::string correctWord;
  int64_t occurrenceCount = 0;
  std::map<std::string, int64_t> wrongVariants;
  WallTime firstSeenAt;
  WallTime lastSeenAt;
  bool promoted = false;
  bool declined = false;

  bool operator==(const CorrectionCandidate&) const = default;

  // "wrongVariants", "promoted" and "declined" may be absent.
  static CorrectionCandidate decode(const JsonReader& object);
  void encode(JsonWriter& object) const; // all eight keys

  // 1 January 2001 00:00:00 UTC, the zero of the file's dates.
  static WallTime referenceDate();
};

} // namespace orv

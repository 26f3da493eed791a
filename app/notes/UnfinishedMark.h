#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// What a meeting's or a full-screen recording's folder says about it from its first second
// until its note is saved: the next start trusts nothing else, so it stays small and every
// field has one JSON type (a value of another type makes the whole mark unreadable).
struct UnfinishedMark {
  static constexpr std::string_view jsonTypeName = "UnfinishedMark";
  static constexpr const char* fileName = "unfinished.json";
  // Far above any real mark (a few hundred bytes); a bigger file is damaged, never read.
  static constexpr size_t maximumBytes = 16 * 1024;

  std::string kind = "meeting"; // "meeting" or "recording"
  // File names in the mark's own folder ("micURL" and "systemURL" in marks of earlier builds,
  // which held whole paths: only their last part counts).
  std::optional<std::string> micURL;
  std::optional<std::string> systemURL;
  std::optional<double> startedAt; // seconds since 1970, UTC
  std::optional<double> duration;  // seconds, once the capture has stopped
  std::optional<bool> micWasSilent;
  std::optional<bool> micEchoCancelled;
  std::optional<int64_t> userId;         // the account it was made under
  std::optional<std::string> pocketType; // a recording's kind of note

  bool isRecording() const { return kind == "recording"; }

  static UnfinishedMark decode(const JsonReader& r);
  void encode(JsonWriter& w) const;
};

} // namespace orv

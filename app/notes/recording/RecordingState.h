#pragma once

#include <optional>
#include <string>

namespace orv {

// Which face the full-screen recording shows, with the finished text or the error message.
struct RecordingState {
  enum class Kind { starting, recording, processing, done, error };

  Kind kind = Kind::starting;
  std::string transcript;              // done
  std::optional<std::string> enhanced; // done
  std::optional<std::string> title;    // done
  std::string message;                 // error

  static RecordingState starting() { return {}; }
  static RecordingState recording() { return {Kind::recording, {}, {}, {}, {}}; }
  static RecordingState processing() { return {Kind::processing, {}, {}, {}, {}}; }
  static RecordingState done(std::string transcript, std::optional<std::string> enhanced,
                             std::optional<std::string> title) {
    return {Kind::done, std::move(transcript), std::move(enhanced), std::move(title), {}};
  }
  static RecordingState error(std::string message) {
    return {Kind::error, {}, {}, {}, std::move(message)};
  }

  bool is(Kind k) const { return kind == k; }
  // Same case, and for done the same texts, for error the same message.
  bool operator==(const RecordingState& other) const;
};

} // namespace orv

/*
 * Carries the reason a transcript build failed as a code, from which the message and the
 * comparison of two errors follow.
 */
#pragma once

#include <exception>

namespace orv {

// Why no meeting transcript could be built.
struct MeetingTranscriptBuildError : std::exception {
  enum class Code { notConfigured, bothTracksEmpty };
  Code code = Code::notConfigured;

  explicit MeetingTranscriptBuildError(Code c) : code(c) {}
  // Both messages are string literals, so the pointer stays valid after the error is gone.
  const char* what() const noexcept override {
    if (code == Code::bothTracksEmpty)
      return "Neither track produced any speech.";
    return "Meeting transcription is not available on this computer. It needs an on-device "
           "speech model.";
  }
  bool operator==(const MeetingTranscriptBuildError& other) const { return code == other.code; }
};

} // namespace orv

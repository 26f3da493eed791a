/*
 * An exception type whose code alone decides its message and its equality, so one value can be
 * thrown, caught or carried inside an Outcome.
 */
#pragma once

#include <exception>
#include <string>

namespace orv {

// Why a meeting capture could not start or stop.
struct CaptureError : std::exception {
  enum class Code { permissionDenied, noDisplay, micFailed, notRecording };
  Code code = Code::notRecording;

  static CaptureError permissionDenied() { return CaptureError{Code::permissionDenied}; }
  static CaptureError noDisplay() { return CaptureError{Code::noDisplay}; }
  static CaptureError micFailed() { return CaptureError{Code::micFailed}; }
  static CaptureError notRecording() { return CaptureError{Code::notRecording}; }

  explicit CaptureError(Code c) : code(c) {}
  std::string description() const { return what(); }
  // The texts are string literals: nothing is allocated, and the pointer stays valid after the
  // error object is gone.
  const char* what() const noexcept override {
    switch (code) {
    case Code::permissionDenied:
      return "Orvindle needs the sound server's permission to hear the other side of a call. "
             "Check Settings > Privacy > Microphone and Settings > Sound.";
    case Code::noDisplay:
      return "No display available to capture audio from.";
    case Code::micFailed:
      return "Could not start the microphone.";
    case Code::notRecording:
      return "No meeting is being recorded.";
    }
    // Reached only when the code holds a value outside the enum; with no default label, a compiler
    // can still warn about an unhandled case.
    return "No meeting is being recorded.";
  }
  bool operator==(const CaptureError& other) const { return code == other.code; }
};

} // namespace orv

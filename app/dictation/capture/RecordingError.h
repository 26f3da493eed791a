/*
 * Pairs the three reasons a take can fail to start with the English sentence for each, built as a
 * fresh string at every call.
 */
#pragma once

#include <string>

namespace orv {

// Why a dictation take could not start.
enum class RecordingError { permissionDenied, invalidURL, startFailed };

inline std::string description(RecordingError error) {
  switch (error) {
  case RecordingError::permissionDenied:
    return "Microphone access is required to record audio. Please enable it in Settings > "
           "Privacy > Microphone.";
  case RecordingError::invalidURL:
    return "Could not create recording file";
  case RecordingError::startFailed:
    return "Failed to start recording";
  }
  // Reached for a value outside the three enumerators.
  return "Failed to start recording";
}

} // namespace orv

#pragma once

#include "base/RawEnum.h"

#include <string>

namespace orv {

// Why the live on-device side of a take could not run; the raw value is its failure tag.
enum class OnDeviceStreamingError {
  unavailable,
  unsupportedLocale,
  modelNotInstalled,
  modelDownloading,
  noAudioFormat,
  timedOut,
  cancelled
};

template <> struct EnumCases<OnDeviceStreamingError> {
  static constexpr std::string_view typeName = "OnDeviceStreamingError";
  static constexpr std::array cases{
      std::pair{OnDeviceStreamingError::unavailable, std::string_view("unavailable")},
      std::pair{OnDeviceStreamingError::unsupportedLocale, std::string_view("locale")},
      std::pair{OnDeviceStreamingError::modelNotInstalled, std::string_view("model-missing")},
      std::pair{OnDeviceStreamingError::modelDownloading, std::string_view("model-downloading")},
      std::pair{OnDeviceStreamingError::noAudioFormat, std::string_view("format")},
      std::pair{OnDeviceStreamingError::timedOut, std::string_view("timeout")},
      std::pair{OnDeviceStreamingError::cancelled, std::string_view("cancelled")},
  };
};

// The message the user sees.
std::string description(OnDeviceStreamingError error);

// finish() on a live transcriber that was never started.
struct StreamingTranscriberError {
  enum class Kind { noTranscript };
  Kind kind = Kind::noTranscript;
  std::string description() const { return "Nothing was transcribed."; }
};

} // namespace orv

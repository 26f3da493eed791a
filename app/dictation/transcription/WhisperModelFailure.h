#pragma once

#include "base/RawEnum.h"

namespace orv {

// Why the last preparation of the Whisper model failed.
enum class WhisperModelFailure { diskFull, download, load };

template <> struct EnumCases<WhisperModelFailure> {
  static constexpr std::string_view typeName = "WhisperModelFailure";
  static constexpr std::array cases{
      std::pair{WhisperModelFailure::diskFull, std::string_view("disk-full")},
      std::pair{WhisperModelFailure::download, std::string_view("download")},
      std::pair{WhisperModelFailure::load, std::string_view("load")},
  };
};

} // namespace orv

#pragma once

#include "platform/audio/LibavFunctions.h"

#include <string>

namespace orv {

// libavformat's and libavcodec's text for an error code.
inline std::string libavErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  libav().av_strerror(code, text, sizeof text);
  return text;
}

// Sets `error` (when given) and returns false, for the file layer's failure paths.
inline bool failWith(std::string* error, std::string text) {
  if (error)
    *error = std::move(text);
  return false;
}

} // namespace orv

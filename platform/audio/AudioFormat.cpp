/*
 * Turns a format into one diagnostic line, where %g prints 44100.0 as 44100.
 */
#include "platform/audio/AudioFormat.h"

#include <cstdio>

namespace orv {

std::string AudioFormat::description() const {
  char text[64];
  std::snprintf(text, sizeof text, "%g Hz, %u ch, float32", sampleRate, channels);
  return text;
}

} // namespace orv

#pragma once

// Test support: how many frames an audio file reads back. Header-only; tests only.

#include "platform/audio/AudioFileReader.h"

#include <cstdint>
#include <filesystem>

namespace orv::testing {

// The frames of `path` as AudioFileReader reads them; -1 when it cannot be opened.
inline int64_t framesIn(const std::filesystem::path& path) {
  auto reader = AudioFileReader::open(path);
  if (!reader)
    return -1;
  auto buffer = PcmBuffer::make(reader->processingFormat(), 4096);
  int64_t total = 0;
  while (reader->read(buffer, 4096) && buffer.frameLength > 0)
    total += int64_t(buffer.frameLength);
  return total;
}

} // namespace orv::testing

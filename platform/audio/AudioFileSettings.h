#pragma once

#include <cstdint>

namespace orv {

// Encoder settings of an audio file that we write. The container is MPEG-4 audio (".m4a").
struct AudioFileSettings {
  enum class Codec { mpeg4AAC };
  Codec codec = Codec::mpeg4AAC;
  double sampleRate = 24000.0;
  uint32_t channels = 1;
  // Encoder quality on a 0..127 scale (64 = medium). The AAC encoder here runs at a constant
  // bit rate, so the bit rate decides the quality and this value is only carried along.
  int encoderQuality = 64;
  int64_t bitRate = 32000;
  // Written in fragments of half a second, each flushed to the file as it is cut: a file whose
  // writer died (a crash, kill -9, a power cut) reads back to its last whole fragment, where a
  // plain file, whose index is written at its end, cannot be read at all.
  bool fragmented = false;
};

} // namespace orv

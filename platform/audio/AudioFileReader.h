#pragma once

#include "platform/audio/AudioFormat.h"
#include "platform/audio/PcmBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace orv {

// Reads an audio file (AAC in MPEG-4 and whatever else libavformat and libavcodec decode) as
// float buffers in its processing format. Frame positions are positions of the decoded audio
// with the encoder's priming removed as the container's edit list says, so n frames written by
// AudioFileWriter read back as n frames. Forward-only: seeking decodes and drops frames.
class AudioFileReader {
public:
  static std::unique_ptr<AudioFileReader> open(const std::filesystem::path& path,
                                               std::string* error = nullptr);
  // The same over a file's bytes held in memory (nothing is written to disk).
  static std::unique_ptr<AudioFileReader> openBytes(std::string bytes,
                                                    std::string* error = nullptr);
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  // 32-bit float, non-interleaved, at the file's rate and channel count.
  AudioFormat processingFormat() const { return format_; }
  // Frames read or skipped so far.
  int64_t position() const { return position_; }
  // The frames the container says it holds; -1 when it does not say.
  int64_t length() const;
  // Moves forward to `frame` (a frame before position() fails). False at the end of the file
  // before that frame, or on a decoding error (`error` set).
  bool seek(int64_t frame, std::string* error = nullptr);
  // True when no frame follows the current position (decodes ahead to find out).
  bool atEnd();
  // Reads up to `frames` frames (at most the buffer's capacity) into `buffer` from frame 0 and
  // sets its frameLength; 0 frames at the end of the file. False with `error` set on a failure.
  bool read(PcmBuffer& buffer, size_t frames, std::string* error = nullptr);

private:
  struct State;
  AudioFileReader();
  static std::unique_ptr<AudioFileReader> openDecoder(std::unique_ptr<AudioFileReader> reader,
                                                      const std::string& name, std::string* error);
  // Decodes until at least `frames` frames are held or the file ends.
  bool fill(size_t frames, std::string* error);
  void drop(size_t frames);

  AudioFormat format_;
  int64_t position_ = 0;
  std::unique_ptr<State> state_;
};

} // namespace orv

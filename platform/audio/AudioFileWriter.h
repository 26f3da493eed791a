#pragma once

#include "platform/audio/AudioFileSettings.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/PcmBuffer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orv {

// Writes an AAC-in-MPEG-4 file (libavformat and libavcodec) from float buffers in its
// processing format. The file is created owner-only (0600), written in place, and complete once
// it is closed, by close() or by destruction.
class AudioFileWriter {
public:
  static std::unique_ptr<AudioFileWriter> open(const std::filesystem::path& path,
                                               const AudioFileSettings& settings,
                                               std::string* error = nullptr);
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // 32-bit float, non-interleaved, at the settings' rate and channel count.
  AudioFormat processingFormat() const;
  // Writes a buffer in the processing format. False with `error` set when it cannot be written.
  bool write(const PcmBuffer& buffer, std::string* error = nullptr);
  // Encodes what is held back, writes the index and closes the file. Idempotent.
  bool close(std::string* error = nullptr);
  bool isOpen() const;
  const std::filesystem::path& path() const { return path_; }

private:
  struct State;
  explicit AudioFileWriter(std::filesystem::path path);
  std::filesystem::path path_;
  AudioFormat processing_;
  std::unique_ptr<State> state_;
};

} // namespace orv

#pragma once

#include "platform/audio/AudioFileSettings.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace orv {

// Copies a stretch of frames out of a track file into a new audio file.
class MeetingAudioSlicer {
public:
  struct SliceError : std::exception {
    enum class Code { nothingThere };
    Code code = Code::nothingThere;

    static SliceError nothingThere() { return {}; }
    std::string description() const { return "the track holds no audio for that stretch"; }
    const char* what() const noexcept override {
      return "the track holds no audio for that stretch";
    }
    bool operator==(const SliceError& other) const { return code == other.code; }
  };

  MeetingAudioSlicer() = delete;

  // Copies up to `frames` frames from `firstFrame` of `source` into a new file at `destination`
  // written with `settings`; returns the frames copied. Throws SliceError when the stretch lies
  // outside the source or nothing could be copied, and AudioFileError as the file layer reports.
  static uint32_t slice(const std::filesystem::path& source, int64_t firstFrame, uint32_t frames,
                        const std::filesystem::path& destination,
                        const AudioFileSettings& settings);
};

} // namespace orv

#pragma once

#include "platform/audio/AudioConverter.h"
#include "platform/audio/AudioFileSettings.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/PcmBuffer.h"
#include "platform/audio/SampleBuffer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Receives a take's captured buffers on the capture thread, converts each once to the file's
// processing format, writes it to the take file and every open segment file, keeps the level
// and signal figures, and hands the converted buffer on. Main-thread calls and the capture
// callback share `lock`, so stop() waits for the buffer being written and none follows it.
class DictationAudioWriter {
public:
  struct FinishedSegment {
    int index = 0;
    std::filesystem::path url;
    double durationSec = 0;
    bool hadSignal = false;
  };
  using BufferCallback = std::function<void(const PcmBuffer&)>;
  using PCMCallback = std::function<void(const std::vector<uint8_t>&)>;

  // Opens the take file; nothing (and `error` set) when it cannot be opened.
  static std::unique_ptr<DictationAudioWriter> create(const std::filesystem::path& url,
                                                      const AudioFileSettings& settings,
                                                      std::string* error = nullptr);

  // Opens a further segment file with the same settings. False (and `error`) when it cannot.
  bool openSegment(int index, const std::filesystem::path& url, std::string* error = nullptr);
  std::optional<FinishedSegment> finishOldestSegment();
  std::vector<FinishedSegment> finishAllSegments(); // oldest first
  // Closes the take file and every segment file (unreported) and drops later buffers.
  void stop();

  // The capture callback (capture thread).
  void captureOutput(const SampleBuffer& sampleBuffer);

  // Callbacks run on the capture thread, outside the lock; set them under the lock.
  void setOnBuffer(BufferCallback callback);
  void setOnPCM(PCMCallback callback);
  // Runs once (capture thread, outside the lock) when the take file first fails a write.
  void setOnWriteFailed(std::function<void(std::string error)> callback);

  bool hadSignal() const;
  float peakPower() const;
  float latestPower() const;
  bool isCapturing() const;
  size_t openSegmentCount() const;
  AudioFormat processingFormat() const { return processingFormat_; }

private:
  struct OpenSegment {
    int index = 0;
    std::filesystem::path url;
    std::unique_ptr<AudioFileWriter> file;
    double sampleRate = 0;
    int64_t framesWritten = 0;
    bool hadSignal = false;
  };
  DictationAudioWriter() = default;
  static FinishedSegment finish(OpenSegment& segment);

  BufferCallback onBuffer;
  PCMCallback onPCM;
  std::function<void(std::string)> onWriteFailed;
  bool writeFailed_ = false;
  mutable std::mutex lock;
  AudioFileSettings settings;
  std::unique_ptr<AudioFileWriter> file;
  std::unique_ptr<AudioConverter> converter;
  std::vector<OpenSegment> segments;
  bool isCapturing_ = true;
  bool hadSignal_ = false;
  float latestPower_ = -160.0f;
  float peakPower_ = -160.0f;
  AudioFormat processingFormat_;
};

} // namespace orv

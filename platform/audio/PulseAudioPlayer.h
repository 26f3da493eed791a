#pragma once

#include "platform/audio/AudioPlayer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace orv {

class AudioFileReader;

// A recording played on a PulseAudio playback stream of the default sink. The bytes are decoded
// in memory with libavcodec as the stream asks for audio, on the stream's own thread; nothing is
// written to disk.
class PulseAudioPlayer final : public AudioPlayer {
public:
  // `server` empty: the user's default server. Null when the bytes do not decode.
  static std::unique_ptr<PulseAudioPlayer> make(std::string bytes, std::string server = {});
  ~PulseAudioPlayer() override;

  bool prepareToPlay() override;
  bool play() override;
  void pause() override;
  void stop() override;
  bool isPlaying() const override { return playing_.load(); }
  void setFinishedHandler(Finished handler) override;

private:
  PulseAudioPlayer(std::unique_ptr<AudioFileReader> reader, std::string server);
  static void onWrite(pa_stream* stream, size_t bytes, void* self);
  static void onDrained(pa_stream* stream, int success, void* self);
  void cork(bool corked);
  void release();

  std::unique_ptr<AudioFileReader> reader_; // read on the loop's thread
  std::string server_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::atomic<bool> playing_{false};
  bool ended_ = false;   // under the loop's lock: every frame written
  bool stopped_ = false; // under the loop's lock: no end report any more
  std::mutex handlerMutex_;
  Finished finished_;
};

// Players on the default PulseAudio server.
class PulseAudioPlayerFactory final : public AudioPlayerFactory {
public:
  explicit PulseAudioPlayerFactory(std::string server = {}) : server_(std::move(server)) {}
  std::unique_ptr<AudioPlayer> makePlayer(std::string bytes) override;

private:
  std::string server_;
};

} // namespace orv

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orv {

// Plays one recording from start to end, with pause and resume. The end of the audio is
// reported once through the finished handler, on whatever thread the player runs its output;
// stopping or destroying the player reports nothing.
class AudioPlayer {
public:
  using Finished = std::function<void(bool successfully)>;

  virtual ~AudioPlayer() = default;
  // Readies the output so that play() starts at once; false when it cannot be readied.
  virtual bool prepareToPlay() = 0;
  // Starts or resumes; false when playback could not start.
  virtual bool play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  // Set before play(); replaces any earlier handler.
  virtual void setFinishedHandler(Finished handler) = 0;
};

// Makes players over a recording's bytes; the format is found from the data.
class AudioPlayerFactory {
public:
  virtual ~AudioPlayerFactory() = default;
  // Null when the bytes are no audio it can decode.
  virtual std::unique_ptr<AudioPlayer> makePlayer(std::string bytes) = 0;
};

} // namespace orv

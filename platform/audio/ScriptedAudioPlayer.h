#pragma once

#include "platform/audio/AudioPlayer.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orv {

// A scripted player for callers' tests: it keeps what was asked of it and reports the end of
// the audio when the test says so.
class ScriptedAudioPlayer final : public AudioPlayer {
public:
  struct Log {
    std::mutex mutex;
    std::vector<std::string> calls; // "prepare", "play", "pause", "stop", "destroyed"
  };

  ScriptedAudioPlayer(std::string bytes, std::shared_ptr<Log> log, bool playSucceeds)
      : bytes(std::move(bytes)), log_(std::move(log)), playSucceeds_(playSucceeds) {}
  ~ScriptedAudioPlayer() override { note("destroyed"); }

  bool prepareToPlay() override { return note("prepare"), true; }
  bool play() override {
    note("play");
    playing_ = playSucceeds_;
    return playSucceeds_;
  }
  void pause() override { note("pause"), playing_ = false; }
  void stop() override { note("stop"), playing_ = false; }
  bool isPlaying() const override { return playing_; }
  void setFinishedHandler(Finished handler) override { finished_ = std::move(handler); }

  // The end of the audio, on the calling thread, as the output's thread would report it.
  void finish(bool successfully = true) {
    playing_ = false;
    if (finished_)
      finished_(successfully);
  }

  const std::string bytes;

private:
  void note(const char* call) {
    std::lock_guard lock(log_->mutex);
    log_->calls.push_back(bytes + ":" + call);
  }

  std::shared_ptr<Log> log_;
  bool playSucceeds_;
  bool playing_ = false;
  Finished finished_;
};

// Makes scripted players; bytes in `undecodable` give none.
class ScriptedAudioPlayerFactory final : public AudioPlayerFactory {
public:
  std::unique_ptr<AudioPlayer> makePlayer(std::string bytes) override {
    if (undecodable.count(bytes))
      return nullptr;
    auto player = std::make_unique<ScriptedAudioPlayer>(std::move(bytes), log, playSucceeds);
    made.push_back(player.get());
    return player;
  }
  // The calls of every player made, oldest first, as "<bytes>:<call>".
  std::vector<std::string> calls() {
    std::lock_guard lock(log->mutex);
    return log->calls;
  }

  std::set<std::string> undecodable;
  bool playSucceeds = true;
  std::vector<ScriptedAudioPlayer*> made; // may dangle once a player is released
  std::shared_ptr<ScriptedAudioPlayer::Log> log = std::make_shared<ScriptedAudioPlayer::Log>();
};

} // namespace orv

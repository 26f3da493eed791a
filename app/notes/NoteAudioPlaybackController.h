#pragma once

#include "base/Executor.h"
#include "base/ObservedValue.h"
#include "platform/audio/AudioPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// Plays the sealed recording of a note from the library: a tap loads the note's audio from the
// notes cache and plays it, later taps pause and resume it, and a failed load marks the note
// for four seconds. At most one note plays at a time. Used on the main thread only.
class NoteAudioPlaybackController {
public:
  using AudioReply = std::function<void(std::optional<std::string>)>;
  // Reads a note's audio (the cache's loadAudio); the reply may come on any thread.
  using LoadAudio = std::function<void(int64_t noteId, int64_t userId, AudioReply reply)>;

  static constexpr double errorMarkSeconds = 4;

  // `main` runs the work that must return to the main thread and times the error mark.
  NoteAudioPlaybackController(LoadAudio loadAudio, AudioPlayerFactory& players, Executor& main);
  // Over the shared notes cache, PulseAudio and the main executor.
  NoteAudioPlaybackController();
  ~NoteAudioPlaybackController();
  NoteAudioPlaybackController(const NoteAudioPlaybackController&) = delete;
  NoteAudioPlaybackController& operator=(const NoteAudioPlaybackController&) = delete;

  ObservedValue<std::optional<int64_t>> activeNoteId; // the note in the player
  ObservedValue<bool> isPlaying{false};
  ObservedValue<std::optional<int64_t>> loadingNoteId;       // its audio is being read
  ObservedValue<std::optional<int64_t>> playbackErrorNoteId; // its last load failed

  // Pauses or resumes the active note, or loads and plays another.
  void toggle(int64_t noteId, int64_t userId);
  // Ends playback and clears all four values; a load still outstanding is dropped on arrival.
  void stop();
  // The player's end of audio, from any thread: the note is no longer active afterwards.
  void audioPlayerDidFinishPlaying(const AudioPlayer* player, bool successfully);

  bool hasPlayer() const { return player_ != nullptr; }

private:
  void audioArrived(int64_t noteId, std::optional<std::string> bytes);
  void markFailed(int64_t noteId);
  // Runs `work` on the main executor while this controller still exists.
  void onMain(std::function<void(NoteAudioPlaybackController&)> work);

  LoadAudio loadAudio_;
  std::unique_ptr<AudioPlayerFactory> ownedPlayers_;
  AudioPlayerFactory& players_;
  Executor& main_;
  std::unique_ptr<AudioPlayer> player_;
  std::shared_ptr<NoteAudioPlaybackController*> self_; // weak handles reach it from tasks
  const std::weak_ptr<NoteAudioPlaybackController*> weakSelf_ = self_;
};

} // namespace orv

/*
 * Plays the audio of one note at a time and publishes which note is loading, active or failed. A
 * tap goes through toggle to the loader; its reply is posted to the main executor, where
 * audioArrived builds and starts the player. Reports of the end of playback take the same way to
 * the main executor through onMain. Tasks hold a weak handle to the controller, so those that run
 * after its destruction do nothing.
 */
#include "app/notes/NoteAudioPlaybackController.h"

#include "app/notes/NotesCacheManager.h"
#include "base/MainExecutor.h"
#include "platform/audio/PulseAudioPlayer.h"

namespace orv {

// self_ owns only a pointer to this object, not the object itself. Resetting it makes the weak
// copies held by pending tasks expire.
NoteAudioPlaybackController::NoteAudioPlaybackController(LoadAudio loadAudio,
                                                         AudioPlayerFactory& players,
                                                         Executor& main)
    : loadAudio_(std::move(loadAudio)), players_(players), main_(main),
      self_(std::make_shared<NoteAudioPlaybackController*>(this)) {}

namespace {
std::unique_ptr<AudioPlayerFactory> defaultPlayers() {
  return std::make_unique<PulseAudioPlayerFactory>();
}
} // namespace

NoteAudioPlaybackController::NoteAudioPlaybackController()
    : loadAudio_([](int64_t noteId, int64_t userId, AudioReply reply) {
        NotesCacheManager::shared().loadAudio(noteId, userId, std::move(reply));
      }),
      ownedPlayers_(defaultPlayers()), players_(*ownedPlayers_), main_(MainExecutor::shared()),
      self_(std::make_shared<NoteAudioPlaybackController*>(this)) {}

NoteAudioPlaybackController::~NoteAudioPlaybackController() {
  self_.reset(); // late replies and timers find nothing
  if (player_)
    player_->stop();
  player_.reset(); // waits for a report under way on the player's thread
}

// Called from the player's thread, so it reads weakSelf_ and leaves self_ alone, which the
// destructor may be resetting at that moment.
void NoteAudioPlaybackController::onMain(std::function<void(NoteAudioPlaybackController&)> work) {
  main_.post([weak = weakSelf_, work = std::move(work)] {
    if (auto self = weak.lock())
      work(**self);
  });
}

void NoteAudioPlaybackController::toggle(int64_t noteId, int64_t userId) {
  playbackErrorNoteId.set(std::nullopt);
  // Pause and resume need a loaded player. A second tap while the note is still loading finds none
  // and starts another load.
  if (activeNoteId.get() == noteId && player_) {
    const bool wasPlaying = player_->isPlaying();
    if (wasPlaying)
      player_->pause();
    else
      player_->play();
    isPlaying.set(!wasPlaying);
    return;
  }
  if (player_)
    player_->stop();
  player_.reset();
  activeNoteId.set(std::nullopt);
  isPlaying.set(false);
  // Set before the load starts, because audioArrived drops a reply whose note is not the one named
  // here.
  loadingNoteId.set(noteId);
  std::weak_ptr<NoteAudioPlaybackController*> weak = self_;
  Executor& main = main_;
  // Each load carries its note: on arrival, loadingNoteId says whether it is still wanted.
  loadAudio_(noteId, userId, [weak, &main, noteId](std::optional<std::string> bytes) {
    // The reply itself touches only its captures and the executor; the controller is looked up
    // later, in the posted task.
    main.post([weak, noteId, bytes = std::move(bytes)]() mutable {
      if (auto self = weak.lock())
        (*self)->audioArrived(noteId, std::move(bytes));
    });
  });
}

void NoteAudioPlaybackController::audioArrived(int64_t noteId, std::optional<std::string> bytes) {
  if (loadingNoteId.get() != noteId)
    return; // another tap or stop() came first
  // Cleared at once, so when two loads of the same note were started, the second reply finds no
  // match and is dropped.
  loadingNoteId.set(std::nullopt);
  std::unique_ptr<AudioPlayer> player = bytes ? players_.makePlayer(std::move(*bytes)) : nullptr;
  // Missing bytes and bytes the factory makes no player from end the same way, in an error mark on
  // the note.
  if (!player)
    return markFailed(noteId);
  // Taken before the player is moved into player_; it serves as an identity for later comparison.
  const AudioPlayer* reporting = player.get();
  player->setFinishedHandler([this, reporting](bool successfully) {
    audioPlayerDidFinishPlaying(reporting, successfully);
  });
  player->prepareToPlay();
  player_ = std::move(player);
  activeNoteId.set(noteId);
  isPlaying.set(player_->play());
}

void NoteAudioPlaybackController::markFailed(int64_t noteId) {
  playbackErrorNoteId.set(noteId);
  std::weak_ptr<NoteAudioPlaybackController*> weak = self_;
  main_.postAfter(seconds(errorMarkSeconds), [weak, noteId] {
    auto self = weak.lock();
    // If another note has failed in the meantime, its mark is left alone and waits for its own
    // timer.
    if (self && (*self)->playbackErrorNoteId.get() == noteId)
      (*self)->playbackErrorNoteId.set(std::nullopt);
  });
}

void NoteAudioPlaybackController::stop() {
  if (player_)
    player_->stop();
  player_.reset();
  activeNoteId.set(std::nullopt);
  isPlaying.set(false);
  // Clearing this also cancels a load in effect: its reply still arrives but no longer matches.
  loadingNoteId.set(std::nullopt);
  playbackErrorNoteId.set(std::nullopt);
}

// The pointer is compared and never dereferenced, since the player may be gone when the task runs.
// Success and failure are treated alike.
void NoteAudioPlaybackController::audioPlayerDidFinishPlaying(const AudioPlayer* player, bool) {
  onMain([player](NoteAudioPlaybackController& self) {
    // A report of a player already replaced or stopped must not end the one playing now.
    if (!self.player_ || self.player_.get() != player)
      return;
    self.player_.reset();
    self.activeNoteId.set(std::nullopt);
    self.isPlaying.set(false);
  });
}

} // namespace orv

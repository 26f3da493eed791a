/*
 * Builds the refusal for meeting transcripts, naming one obstacle at a time. A snapshot is taken
 * from the model's files, its download phase and the sound server, then turned into a sentence.
 * The model comes first, so a missing monitor is named only once the model is complete.
 */
#include "app/shell/MeetingTranscriptsReason.h"

#include "app/dictation/transcription/WhisperModelDisk.h"
#include "base/SettingsStore.h"
#include "platform/audio/PulseAudioSystem.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Returns the second half of a sentence that text() ends with "which", so each branch has to start
// with a verb.
std::string modelState(const WhisperModelStore::Phase& phase) {
  using Kind = WhisperModelStore::Phase::Kind;
  switch (phase.kind) {
  // Progress is clamped before it is rounded: 0.426 reads 43% and 1.2 reads 100%.
  case Kind::downloading:
    return "is still downloading (" +
           std::to_string(int(std::lround(std::clamp(phase.progress, 0.0, 1.0) * 100))) +
           "%). Try again once it is done.";
  case Kind::failed:
    if (phase.failure == WhisperModelFailure::diskFull)
      return "could not be downloaded: the disk is full. Free some space; the download is tried "
             "again in a few minutes.";
    return "could not be downloaded. Check the network connection; the download is tried again "
           "in a few minutes.";
  default:
    return "is not downloaded yet. It downloads while Orvindle runs; try again once it is done.";
  }
}

} // namespace

std::optional<std::string> MeetingTranscriptsReason::text() const {
  if (!modelOnDisk)
    return "Meeting transcripts are made on this computer with a Whisper speech model, which " +
           modelState(modelPhase);
  // Also false when current() skipped the sound server, but then the model check above has already
  // returned.
  if (!hasOutputMonitor)
    return std::string("Meetings are heard through a monitor of the sound output, and the sound "
                       "server offers none. Choose an output device in Settings > Sound, then "
                       "try again.");
  return std::nullopt;
}

MeetingTranscriptsReason MeetingTranscriptsReason::current() {
  MeetingTranscriptsReason reason;
  reason.modelOnDisk = WhisperModelDisk::standard(SettingsStore::standard()).isComplete();
  reason.modelPhase = WhisperModelStore::shared().phase();
  // The sound server is asked only when the model is there.
  reason.hasOutputMonitor =
      reason.modelOnDisk && PulseAudioSystem::shared().defaultOutputMonitor().has_value();
  return reason;
}

} // namespace orv

#pragma once

#include "app/meetings/transcription/MeetingTrackProvider.h"

namespace orv {

class OnDeviceTranscriber;
class SettingsStore;

// Tracks through the on-device transcriber, with the user's corrected spellings and custom
// words as hints.
class OnDeviceMeetingTrackProvider final : public MeetingTrackProvider {
public:
  OnDeviceMeetingTrackProvider(OnDeviceTranscriber& transcriber, const SettingsStore& defaults);
  std::string name() const override { return "on-device"; }
  void transcribe(const std::filesystem::path& file, Cancellable cancel, Completion done) override;

  // The words of `a` then `b`, each kept once ignoring case (the first spelling wins).
  static std::vector<std::string> mergeVocabulary(const std::vector<std::string>& a,
                                                  const std::vector<std::string>& b);

private:
  OnDeviceTranscriber& transcriber_;
  const SettingsStore& defaults_;
};

} // namespace orv

#pragma once

#include "app/meetings/live/MeetingStreamingTranscriberSession.h"
#include "app/meetings/live/MeetingStreamingTranscriberStatus.h"
#include "app/meetings/live/MeetingStreamingTranscribing.h"
#include "common/MeetingTrack.h"

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SpeechAnalyzer;
struct SpeechLocale;

// Transcribes one track of a live meeting: chunks in, transcript updates out. Finishing flushes
// and finalises the engine exactly once; every caller returns when the updates have ended.
class MeetingStreamingTranscriber final : public MeetingStreamingTranscribing {
public:
  // Makes the track's engine, which yields into `updates` and records into `status`.
  using SessionFactory = std::function<std::unique_ptr<MeetingStreamingTranscriberSession>(
      MeetingTrack track, std::vector<std::string> context,
      std::shared_ptr<MeetingTranscriptUpdateStream> updates,
      std::shared_ptr<MeetingStreamingTranscriberStatus> status)>;

  MeetingStreamingTranscriber(MeetingTrack track, std::vector<std::string> context,
                              SessionFactory makeSession);
  // A transcriber over the on-device speech analyser.
  static std::unique_ptr<MeetingStreamingTranscriber> onDevice(MeetingTrack track,
                                                               std::vector<std::string> context,
                                                               SpeechAnalyzer& analyzer,
                                                               const SpeechLocale& locale);
  ~MeetingStreamingTranscriber() override;

  std::shared_ptr<MeetingTranscriptUpdateStream> updates() const override { return updates_; }
  void start() override;
  void append(const MeetingAudioChunk& chunk) override;
  void finish() override;
  // The first error of the track, if any.
  std::optional<MeetingLiveError> storedError() const { return status_->storedError(); }

private:
  MeetingTrack track_;
  SessionFactory makeSession_;
  std::shared_ptr<MeetingTranscriptUpdateStream> updates_;
  mutable std::mutex lock_;
  std::shared_ptr<MeetingStreamingTranscriberStatus> status_;
  std::vector<std::string> context_;
  std::shared_ptr<MeetingStreamingTranscriberSession> session_;
  std::optional<std::shared_future<void>> startTask_;
  std::optional<std::shared_future<void>> finishTask_;
  bool closed_ = false;
};

} // namespace orv

#pragma once

#include "app/meetings/live/MeetingStreamingTranscriberFeed.h"
#include "app/meetings/live/MeetingStreamingTranscriberSession.h"
#include "app/meetings/live/MeetingStreamingTranscriberStatus.h"
#include "app/meetings/live/MeetingTranscriptUpdateStream.h"
#include "common/MeetingTrack.h"
#include "common/MeetingWord.h"
#include "platform/speech/SpeechAnalyzer.h"

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// A track's live transcription over the on-device speech analyser (whisper.cpp over a sliding
// window where a model is loaded). Volatile results revise the track's open segment, a final
// result closes it; segment IDs are "mic-N" or "sys-N", so they are unique across the tracks and
// stay the same across revisions.
class MeetingStreamingTranscriberEngine final : public MeetingStreamingTranscriberSession {
public:
  MeetingStreamingTranscriberEngine(MeetingTrack track, SpeechLocale locale,
                                    std::vector<std::string> contextualStrings,
                                    std::shared_ptr<MeetingTranscriptUpdateStream> continuation,
                                    std::shared_ptr<MeetingStreamingTranscriberStatus> status,
                                    SpeechAnalyzer& analyzer);
  ~MeetingStreamingTranscriberEngine() override;

  // Throws MeetingLiveError when the analyser has no model.
  void start() override;
  void append(const MeetingAudioChunk& chunk) override;
  void finish() override;

  // The text of a result split into words spread evenly over [startMs, endMs] (the live
  // analyser does not time its words).
  static std::vector<MeetingWord> spreadWords(const std::string& text, int64_t startMs,
                                              int64_t endMs);

private:
  struct Collector; // the results' side, shared with the analyser's handler

  MeetingTrack track_;
  SpeechLocale locale_;
  std::vector<std::string> contextualStrings_;
  std::shared_ptr<MeetingTranscriptUpdateStream> continuation_;
  std::shared_ptr<MeetingStreamingTranscriberStatus> status_;
  SpeechAnalyzer& analyzer_;
  std::shared_ptr<MeetingStreamingTranscriberFeed> feed_;
  std::shared_ptr<LiveSpeechAnalysis> analysis_;
  std::shared_ptr<Collector> collector_;
  std::shared_future<void> collected_;
};

} // namespace orv

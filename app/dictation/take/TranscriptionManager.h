#pragma once

#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"

#include <functional>
#include <string>

namespace orv {

// Turns a finished take into text and owns the live preview text shown while the user speaks.
// One instance for the run, main thread only. So far it holds what the recorder's hooks call:
// segment files are thrown away (takes are transcribed whole), a cancelled capture drops the
// live engine and its audio taps, and the published live text.
class TranscriptionManager {
public:
  // The recorder is the one whose audio taps the live engine uses; the container made it first.
  TranscriptionManager(SpeechRecognitionService& speechService, AudioRecorderService& recorder);
  TranscriptionManager(const TranscriptionManager&) = delete;
  TranscriptionManager& operator=(const TranscriptionManager&) = delete;

  // Deletes the segment's file; a file that cannot be removed is left alone.
  void discardSegment(const AudioRecorderService::Segment& segment);
  // Drops the live engine of the take, if any, and unhooks its audio feed.
  void releaseLiveEngine();

  const std::string& liveTranscript() const { return liveTranscript_; }
  void setLiveTranscript(std::string text);
  // Called on the main thread after liveTranscript changes.
  std::function<void()> onChange;

private:
  SpeechRecognitionService& speechService_; // the system live recogniser
  AudioRecorderService& recorder_;
  std::string liveTranscript_;
};

} // namespace orv

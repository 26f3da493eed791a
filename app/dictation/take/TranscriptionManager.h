#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/dictation/take/TranscriptionResult.h"
#include "app/dictation/transcription/DictationSurface.h"
#include "app/dictation/transcription/LiveTranscriberSelection.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"
#include "app/dictation/transcription/StreamingTranscriber.h"
#include "app/dictation/transcription/TakeKeywords.h"
#include "app/dictation/transcription/TraceLog.h"
#include "app/dictation/transcription/VoiceTidying.h"

#include "base/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;
class WhisperModelStore;

// Turns a finished take into text and owns the live preview text shown while the user speaks.
// It holds the take's live on-device engine and takes it back at key-up, races that engine's
// final text against a deadline on the pill, falls back to transcribing the take's file, applies
// the personal corrections, tidies on the window surface, and writes the take's trace line.
// The preview text is for display only. One instance for the run; main executor only.
class TranscriptionManager final : public TakeKeywords {
public:
  template <class T> using Completion = std::function<void(Outcome<T>)>;
  // Builds a live engine for a take on `surface`, or nothing.
  using EngineFactory = std::function<std::shared_ptr<LiveEngine>(DictationSurface surface)>;

  struct Environment {
    Executor* main = nullptr;
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    TraceLog* log = nullptr;
    OnDeviceTranscriber* transcriber = nullptr; // default: the shared one, on first use
    // Default: the on-device streaming engine when "onDeviceTranscriptionEnabled" holds, the
    // Whisper store is ready and the analyser available.
    EngineFactory makeEngine;
    // The learned spellings used as live hints (default: CorrectionLearningService's).
    std::function<std::vector<std::string>()> promotedWords;
  };

  // The on-device streaming engine of a take when `store` is ready and `analyzer` available.
  static std::shared_ptr<LiveEngine> onDeviceEngine(WhisperModelStore& store,
                                                    SpeechAnalyzer& analyzer, Executor& main,
                                                    Clock& clock, Executor& background);
  // The five built-in recognition hints (a build setting, the product's name among them).
  static const std::vector<std::string>& builtInHints();
  // Bytes of 24 kHz 16-bit PCM a take's Whisper buffer holds.
  static int64_t takeAudioCapBytes();

  // The recorder is the one whose audio taps the live engine uses; the container made it first.
  TranscriptionManager(VoiceTidying& voiceService, SpeechRecognitionService& speechService,
                       AudioRecorderService& recorder, Environment environment);
  TranscriptionManager(VoiceTidying& voiceService, SpeechRecognitionService& speechService,
                       AudioRecorderService& recorder);
  ~TranscriptionManager() override;
  TranscriptionManager(const TranscriptionManager&) = delete;
  TranscriptionManager& operator=(const TranscriptionManager&) = delete;

  // At key-down: with no engine, clears the fallback and attaches one when it can.
  void ensureLiveEngine(DictationSurface surface = DictationSurface::pill);
  // When capture starts: keeps or rebuilds the engine for `surface`, hooks its audio, stops
  // the system preview and clears the live text.
  void prepareLiveTranscription(DictationSurface surface);
  // Once capture runs: the on-device preview when an engine is attached, else the system
  // recogniser (which gives up when `take` is cancelled before it starts).
  void startLivePreview(Cancellable take, std::function<void()> done = {});
  // Cancels and drops the live engine and unhooks its audio.
  void releaseLiveEngine();
  // A take dropped without its text: the recognition of its captured audio ends (and frees its
  // decoder), unless a new recording already runs.
  void dropCapturedRecognition();
  // Detaches the live engine for the final pass, uncancelled.
  std::shared_ptr<LiveEngine> takeLiveEngine();
  // The take's text; fails only with the file transcription's error. The returned action
  // cancels the wait for the live engine (the take then goes on to its file).
  std::function<void()> transcribe(const AudioRecorderService::RecordingResult& recording,
                                   std::optional<PocketType> pocketType, DictationSurface surface,
                                   bool skipTidy, std::optional<NoteSourceContext> sourceContext,
                                   Completion<TranscriptionResult> done);
  // Deletes the segment's file; a file that cannot be removed is left alone.
  void discardSegment(const AudioRecorderService::Segment& segment);

  const std::vector<std::string>& takeKeywords() const { return takeKeywords_; }
  void setTakeKeywords(std::vector<std::string> keywords) override;
  void updateTakeKeywords(std::vector<std::string> keywords) override;
  const std::string& liveTranscript() const { return liveTranscript_; }
  void setLiveTranscript(std::string text);
  // Called on the main thread after liveTranscript changes.
  std::function<void()> onChange;
  // Told the new live text on the main thread after it changes, like `onChange`.
  Signal<const std::string&> liveTranscriptChanged;

  LiveTranscriberSelection::Engine liveEngine() const { return liveEngine_; }
  const std::optional<std::string>& liveFallback() const { return liveFallback_; }
  DictationSurface realtimeSurface() const { return realtimeSurface_; }
  bool realtimeIsLeading() const { return realtimeIsLeading_; }
  bool livePreviewDeferredForOnDevice() const { return livePreviewDeferredForOnDevice_; }
  bool hasLiveEngine() const { return realtime_ != nullptr; }
  // The hints handed to the live engine.
  std::vector<std::string> liveHints() const;

private:
  struct Take;
  void attach(std::shared_ptr<LiveEngine> engine, DictationSurface surface);
  void liveSideFailed(const std::exception_ptr& error);
  void clearAudioTaps();
  void dropEngine(const std::shared_ptr<LiveEngine>& engine);
  void pillWithEngine(std::shared_ptr<Take> take, std::shared_ptr<LiveEngine> engine);
  void windowWithEngine(std::shared_ptr<Take> take, std::shared_ptr<LiveEngine> engine);
  void filePath(std::shared_ptr<Take> take, std::shared_ptr<CapturedAudioRecognition> captured);
  OnDeviceTranscriber& transcriber();
  void finishTake(std::shared_ptr<Take> take, std::string transcript, const std::string& path);
  void tidyStep(const std::string& text, std::optional<PocketType> pocket,
                const std::optional<NoteSourceContext>& source,
                std::function<void(std::optional<EnhancementResponse>)> done);
  std::optional<std::string> customDictionaryList() const;
  std::string corrected(const std::string& text) const;
  void armTimeline(const Take& take, const std::string& race, const std::string& extra);
  int64_t tookMs(const Take& take) const;
  void engineFailedLine(const Take& take);
  // Appends "<time> transcribe path=... took=... bytes=..." + tail + the fallback piece.
  void traceLine(const Take& take, const std::string& path, std::optional<DictationSurface> surface,
                 const std::string& tail);

  VoiceTidying& voiceService_;
  SpeechRecognitionService& speechService_; // the system live recogniser
  AudioRecorderService& recorder_;
  Environment env_;
  std::shared_ptr<LiveEngine> realtime_;
  // Without a live engine: the take's audio recognised as it is captured, for the file path.
  std::shared_ptr<CapturedAudioRecognition> captured_;
  LiveTranscriberSelection::Engine liveEngine_ = LiveTranscriberSelection::Engine::none;
  std::optional<std::string> liveFallback_;
  DictationSurface realtimeSurface_ = DictationSurface::pill;
  bool realtimeIsLeading_ = false;
  bool livePreviewDeferredForOnDevice_ = false;
  std::string liveTranscript_;
  std::vector<std::string> takeKeywords_;
  // Work that comes back to the main executor checks that the manager still exists.
  std::shared_ptr<TranscriptionManager*> self_;
};

} // namespace orv

#pragma once

#include "app/dictation/transcription/LegacyFileRecognizer.h"
#include "app/dictation/transcription/TimedSegment.h"
#include "app/dictation/transcription/TranscriberResult.h"
#include "app/dictation/transcription/TranscriptionEngine.h"
#include "app/dictation/transcription/TranscriptionError.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "platform/speech/SpeechAnalyzer.h"
#include "platform/speech/SpeechRecognizer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;
class WhisperModelStore;

// Turns a recorded audio file into text on this machine. Plain text (`transcribe`) tries, in
// order, Whisper through the model store, the speech analyser and the system recogniser, and
// remembers which engine answered; timed segments (`transcribeSegments`) come from the
// analyser alone and stop as soon as the caller cancels. The language comes from the setting
// "transcriptionLanguage" and the current locale. Main executor only; completions arrive there.
class OnDeviceTranscriber {
public:
  template <class T> using Completion = std::function<void(Outcome<T>)>;
  using Engine = TranscriptionEngine;

  struct Environment {
    Executor* main = nullptr;
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    WhisperModelStore* whisper = nullptr;
    SpeechRecognitionSystem* speech = nullptr; // authorisation, locales, the system recogniser
    SpeechAnalyzer* analyzer = nullptr;
    Executor* timeoutQueue = nullptr; // the system recogniser's time-out
    std::function<SpeechLocale()> currentLocale;
  };

  // The process's transcriber on the shared store, recogniser and analyser.
  static OnDeviceTranscriber& shared();
  explicit OnDeviceTranscriber(Environment environment);
  OnDeviceTranscriber(const OnDeviceTranscriber&) = delete;
  OnDeviceTranscriber& operator=(const OnDeviceTranscriber&) = delete;

  // The engine of the latest successful transcribe; kept when a later one fails.
  const std::optional<Engine>& lastEngineUsed() const { return lastEngineUsed_; }

  // Text of the file, corrected and trimmed; fails with a TranscriptionError or the system
  // recogniser's error. `captured` (from beginCapturedRecognition) stands in for reading the
  // file when the system recogniser is the engine that answers.
  void transcribe(const std::filesystem::path& file, const std::vector<std::string>& hints,
                  Completion<std::string> done,
                  std::shared_ptr<CapturedAudioRecognition> captured = nullptr);
  // When a take's file would go to the system recogniser (no complete Whisper model, no
  // analyser, recognition authorised), its recognition of the take's audio as it is captured;
  // nothing otherwise.
  std::shared_ptr<CapturedAudioRecognition> beginCapturedRecognition();
  // The timed segments of every analyser result, in order; nothing for a missing file. Setting
  // `cancel` stops the analysis at once and fails the call with SpeechAnalysisCancelled.
  void transcribeSegments(const std::filesystem::path& file, const std::vector<std::string>& hints,
                          Cancellable cancel, Completion<std::vector<TimedSegment>> done);

  // Asks once when never asked; true when recognition is authorised.
  void isAuthorized(std::function<void(bool)> done);
  // The recognition locale from the setting and the current locale (resolved afresh).
  SpeechLocale transcriptionLocale() const;
  // The same, kept for 60 seconds (the segment path only).
  SpeechLocale cachedTranscriptionLocale();
  // The supported locales whose recogniser can work on the device, by identifier.
  std::vector<SpeechLocale> onDeviceLocales() const;
  // "en_US" and "EN-us" both give "en-us".
  static std::string normalisedIdentifier(const std::string& identifier);
  // The resolution over explicit inputs (see transcriptionLocale).
  static SpeechLocale resolveLocale(const std::vector<SpeechLocale>& candidates,
                                    const SpeechLocale& current,
                                    const std::optional<std::string>& setting);

  // The analyser's text of a file: results joined, trimmed; emptyAudio when nothing is left.
  void transcribeWithSpeechAnalyzer(const std::filesystem::path& file, const SpeechLocale& locale,
                                    const std::vector<std::string>& hints,
                                    Completion<std::string> done);
  // The analyser's module for a locale, its model installed first when it can be (`timed`: the
  // install goes on when the caller cancels). Gives the resolved locale.
  void prepareTranscriber(const SpeechLocale& locale, bool timed, Cancellable cancel,
                          Completion<SpeechLocale> done);
  // Every result of the analyser over the file, in arrival order. `managed`: setting `cancel`
  // stops the analysis at once and fails with SpeechAnalysisCancelled, even after the results.
  void runAnalyzer(const std::filesystem::path& file, const SpeechLocale& locale,
                   const std::vector<std::string>& hints, bool timed, bool managed,
                   Cancellable cancel, Completion<std::vector<SpeechRecognitionResult>> done);
  // A result as the segmenter reads it: the words joined, each a timed run.
  static TranscriberResult transcriberResult(const SpeechRecognitionResult& result);

private:
  void afterWhisper(const std::filesystem::path& file, const std::vector<std::string>& hints,
                    Completion<std::string> done,
                    std::shared_ptr<CapturedAudioRecognition> captured);
  void finishWith(Engine engine, const std::string& text, Completion<std::string> done);
  template <class T> void deliver(Completion<T> done, Outcome<T> outcome);

  Environment env_;
  std::optional<Engine> lastEngineUsed_;
  std::optional<std::pair<SpeechLocale, TimePoint>> cachedLocale_;
  LegacyFileRecognizer legacy_;
};

} // namespace orv

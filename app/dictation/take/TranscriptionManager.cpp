/*
 * Turns a recorded take into text, using a live on-device engine fed during recording and the
 * recorded file as the other route. Preparation creates or reuses the engine and connects the
 * recorder's audio to it; the preview then comes from the engine or from the system recogniser.
 * Transcribing takes the engine out of the manager and sends the take to a timed race for the
 * pill, a plain finish for the window, or the file. Engine failures lead to the file pass, whose
 * text may be tidied. Callbacks reach the manager through a weak handle and do nothing once it is
 * gone.
 */
#include "app/dictation/take/TranscriptionManager.h"

#include "app/backend/APIClient.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "app/dictation/transcription/DictationTimeline.h"
#include "app/dictation/transcription/OnDeviceRelease.h"
#include "app/dictation/transcription/OnDeviceStreamingTranscriber.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/dictation/transcription/TracedError.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/TextJoin.h"
#include "base/TextTrim.h"
#include "base/WorkerPool.h"

#include <cstdio>
#include <system_error>

#ifndef ORV_RECOGNITION_HINTS
// A build may define its own list; builtInHints splits it at the semicolons.
#define ORV_RECOGNITION_HINTS "Orvindle;Tarnwick;Ambrelle;PipeWire;PulseAudio"
#endif

namespace orv {
namespace {

// The least audio, in seconds, that an engine must have heard before its text is asked for. Below
// it a pill take ends as an empty success, while a window take goes to the file.
constexpr double floorSeconds = 0.35;

bool blank(const std::string& text) {
  return TextTrim::whitespace(text).empty();
}

std::string twoPlaces(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

} // namespace

// What one transcribe call carries from step to step.
struct TranscriptionManager::Take {
  TimePoint start;
  // Whole seconds by the recorder's clock, fraction cut off: 7.9 becomes 7. It is used for traces
  // only; decisions rest on `captured`.
  int64_t audio = 0;
  int64_t bytes = 0;
  std::filesystem::path file;
  std::optional<PocketType> pocket;
  DictationSurface surface = DictationSurface::pill;
  bool skipTidy = false;
  std::optional<NoteSourceContext> source;
  Completion<TranscriptionResult> done;
  // Seconds of audio the engine itself received, filled in on the two engine routes and left at 0
  // for a take that goes straight to the file.
  double captured = 0;
  std::string engineTrace;
  // Set on the pill route only; it gives the function returned by transcribe something to cancel.
  std::shared_ptr<OnDeviceRelease::Race> race;
  bool cancelled = false;
};

std::shared_ptr<LiveEngine> TranscriptionManager::onDeviceEngine(WhisperModelStore& store,
                                                                 SpeechAnalyzer& analyzer,
                                                                 Executor& main, Clock& clock,
                                                                 Executor& background) {
  // A null engine is a normal answer: ensureLiveEngine then leaves the manager without one and
  // takes go through the file pass.
  if (!store.isReady() || !analyzer.isAvailable())
    return nullptr;
  OnDeviceStreamingTranscriber::Environment env{&main, &clock, &analyzer, &background,
                                                [] { return SpeechLocale::current(); }};
  return OnDeviceStreamingTranscriber::make(
      env, std::nullopt, std::make_shared<WhisperTakeAudio>(takeAudioCapBytes()), &store);
}

const std::vector<std::string>& TranscriptionManager::builtInHints() {
  // Built once, on first use, so the returned reference stays valid for the rest of the program.
  static const std::vector<std::string> hints = [] {
    std::vector<std::string> out;
    std::string all = ORV_RECOGNITION_HINTS;
    size_t from = 0;
    // For "a;b" the loop takes "a" from 0, then "b" from 2, and ends when `from` reaches 4, past
    // the size of 3. Empty entries, as in "a;;b", are skipped.
    while (from <= all.size()) {
      size_t to = all.find(';', from);
      if (to == std::string::npos)
        to = all.size();
      if (to > from)
        out.push_back(all.substr(from, to - from));
      from = to + 1;
    }
    return out;
  }();
  return hints;
}

int64_t TranscriptionManager::takeAudioCapBytes() {
  // 45 s of 24 kHz 16-bit audio. The final-pass benchmark's speech-paced base model (4 threads,
  // sized context, fallback on) runs at a real-time factor of about 0.115 on a 30 s take: past
  // about 46 s a pass cannot end inside its 3 s + 5 % deadline, so a longer take goes to its
  // file at once.
  return int64_t(24000) * 2 * 45;
}

TranscriptionManager::TranscriptionManager(VoiceTidying& voiceService,
                                           SpeechRecognitionService& speechService,
                                           AudioRecorderService& recorder, Environment environment)
    : voiceService_(voiceService), speechService_(speechService), recorder_(recorder),
      env_(std::move(environment)), self_(std::make_shared<TranscriptionManager*>(this)) {
  // Each field left empty below gets its shared default, so later code uses these without testing
  // them. The transcriber is the exception: it may stay null and is resolved at each use by
  // transcriber().
  Environment& e = env_;
  if (!e.main)
    e.main = &MainExecutor::shared();
  if (!e.clock)
    e.clock = &Clock::system();
  if (!e.settings)
    e.settings = &SettingsStore::standard();
  if (!e.log)
    e.log = &TraceLog::shared();
  // Must follow the defaults for main and clock, since the lambda copies those two pointers as
  // they are now.
  if (!e.makeEngine)
    e.makeEngine = [main = e.main, clock = e.clock](DictationSurface) {
      return onDeviceEngine(WhisperModelStore::shared(), sharedSpeechAnalyzer(), *main, *clock,
                            WorkerPool::shared());
    };
  if (!e.promotedWords)
    e.promotedWords = &CorrectionLearningService::promotedWords;
  // The mirror of the system recogniser's text, on the main executor.
  std::weak_ptr<TranscriptionManager*> weak = self_;
  // An earlier listener is kept and called first, so taking over onChange does not silence it.
  auto previous = speechService_.onChange;
  Executor* main = e.main;
  speechService_.onChange = [previous, weak, main, &speech = speechService_] {
    if (previous)
      previous();
    main->post([weak, &speech] {
      // The work runs later on the main executor, so the manager may be gone or the engine may
      // have begun to lead the preview. Both are checked here rather than when the change was
      // reported.
      auto self = weak.lock();
      if (!self || (*self)->realtimeIsLeading_)
        return;
      // Equal text is not set again, because setLiveTranscript announces every call.
      if ((*self)->liveTranscript_ != speech.liveTranscript())
        (*self)->setLiveTranscript(speech.liveTranscript());
    });
  };
}

TranscriptionManager::TranscriptionManager(VoiceTidying& voiceService,
                                           SpeechRecognitionService& speechService,
                                           AudioRecorderService& recorder)
    : TranscriptionManager(voiceService, speechService, recorder, Environment{}) {}

TranscriptionManager::~TranscriptionManager() {
  // Covers only an engine the manager still holds. One handed to a take has left realtime_, and
  // its callbacks stop at the expired weak handle without completing the take.
  if (realtime_)
    realtime_->cancel();
}

// Live engine

std::vector<std::string> TranscriptionManager::liveHints() const {
  // The lists are joined in a fixed order: built-in, custom dictionary, promoted words, take
  // keywords. Duplicates are kept.
  std::vector<std::string> hints = builtInHints();
  auto add = [&hints](const std::vector<std::string>& more) {
    hints.insert(hints.end(), more.begin(), more.end());
  };
  add(CustomDictionaryService::contextualStrings(
      env_.settings->stringList("customDictionary").value_or(std::vector<std::string>{})));
  add(env_.promotedWords());
  add(takeKeywords_);
  return hints;
}

// Only stores the words, for the next engine start or file pass; a running engine hears of them
// through updateTakeKeywords.
void TranscriptionManager::setTakeKeywords(std::vector<std::string> keywords) {
  takeKeywords_ = std::move(keywords);
}

void TranscriptionManager::updateTakeKeywords(std::vector<std::string> keywords) {
  takeKeywords_ = std::move(keywords);
  if (realtime_)
    realtime_->updateKeywords(liveHints());
}

void TranscriptionManager::ensureLiveEngine(DictationSurface surface) {
  // An engine already held is left alone, together with its fallback reason. Clearing the reason
  // below belongs to a new engine, so an old failure does not show up in the next take's trace.
  if (realtime_)
    return;
  liveFallback_.reset();
  // Absent, or not a flag, reads as on.
  auto stored = env_.settings->object("onDeviceTranscriptionEnabled");
  // get_if gives null for any other type, so even a stored string "false" leaves the engine on.
  const bool* flag = stored ? std::get_if<bool>(&*stored) : nullptr;
  bool enabled = flag ? *flag : true;
  if (!enabled)
    return;
  if (auto engine = env_.makeEngine(surface))
    attach(std::move(engine), surface);
}

void TranscriptionManager::attach(std::shared_ptr<LiveEngine> engine, DictationSurface surface) {
  // Set before the callbacks and start(), because the failure handler accepts only the engine
  // stored here; a failure reported during start would otherwise be ignored.
  realtime_ = engine;
  liveEngine_ = LiveTranscriberSelection::Engine::onDevice;
  realtimeSurface_ = surface;
  std::weak_ptr<TranscriptionManager*> weak = self_;
  // The engine's text leads the preview only once the preview was left to it.
  engine->setOnPartial([weak](const std::string& text) {
    auto self = weak.lock();
    if (!self || !(*self)->livePreviewDeferredForOnDevice_)
      return;
    (*self)->realtimeIsLeading_ = true;
    (*self)->setLiveTranscript(text);
  });
  // Weak, because the engine is given these callbacks: a strong pointer to it inside them could
  // keep it alive for good.
  std::weak_ptr<LiveEngine> weakEngine = engine;
  auto failed = [weak, weakEngine](std::exception_ptr error) {
    auto self = weak.lock();
    auto engine = weakEngine.lock();
    // A failure from an engine that was replaced or handed to a take no longer matches and is
    // dropped; the take learns of it from the engine's finish.
    if (self && engine && (*self)->realtime_ == engine)
      (*self)->liveSideFailed(error);
  };
  engine->setOnFailure(failed);
  // A failed connection and a later failure share one handler, so both record a reason and rescue
  // the preview.
  engine->start(liveHints(), [failed](Outcome<std::monostate> connected) {
    if (!connected.ok())
      failed(connected.error());
  });
}

void TranscriptionManager::liveSideFailed(const std::exception_ptr& error) {
  // The engine stays in place: the reason serves the trace and tells startLivePreview to use the
  // system recogniser. transcribe still asks this engine to finish and turns to the file if that
  // fails.
  liveFallback_ = "ondevice-" + OnDeviceStreamingTranscriber::failureTag(error);
  realtimeIsLeading_ = false;
  if (!livePreviewDeferredForOnDevice_)
    return;
  // Cleared before the system recogniser starts, so a second failure does not start it again and
  // late partials no longer reach the preview.
  livePreviewDeferredForOnDevice_ = false;
  speechService_.startLiveTranscription([](bool) {});
}

void TranscriptionManager::prepareLiveTranscription(DictationSurface surface) {
  // An engine prepared for the same surface is kept as it is. One made for another surface must be
  // released first, since ensureLiveEngine does nothing while an engine is held.
  if (!realtime_) {
    livePreviewDeferredForOnDevice_ = false;
    ensureLiveEngine(surface);
  } else if (realtimeSurface_ == surface) {
    livePreviewDeferredForOnDevice_ = false;
  } else {
    releaseLiveEngine();
    livePreviewDeferredForOnDevice_ = false;
    ensureLiveEngine(surface);
  }
  captured_.reset();
  if (auto engine = realtime_) {
    // The tap shares ownership of the engine, so clearAudioTaps has to run before the engine can
    // go. The view over the bytes is valid only during the call to append.
    recorder_.onPCM = [engine](const std::vector<uint8_t>& pcm) {
      engine->append(std::string_view(reinterpret_cast<const char*>(pcm.data()), pcm.size()));
    };
  } else if (auto captured = captured_ = transcriber().beginCapturedRecognition()) {
    const double rate = AudioRecorderService::recordingSettings().sampleRate;
    recorder_.onPCM = [captured, rate](const std::vector<uint8_t>& pcm) {
      captured->appendPCM16(pcm, rate);
    };
  } else {
    recorder_.onPCM = nullptr;
  }
  speechService_.stopLiveTranscription(true);
  setLiveTranscript("");
}

void TranscriptionManager::startLivePreview(Cancellable take, std::function<void()> done) {
  // The preview is left to the engine only while it has no recorded failure. In that case `done`
  // is called before this function returns; otherwise it waits for the system recogniser's answer.
  if (liveEngine_ == LiveTranscriberSelection::Engine::onDevice && realtime_ && !liveFallback_) {
    livePreviewDeferredForOnDevice_ = true;
    if (done)
      done();
    return;
  }
  speechService_.startLiveTranscription(take, [done](bool) {
    if (done)
      done();
  });
}

void TranscriptionManager::clearAudioTaps() {
  // Audio can arrive through the recorder and through its current writer, so both taps are cut;
  // the writer may be absent.
  recorder_.onPCM = nullptr;
  if (auto writer = recorder_.writer())
    writer->setOnPCM(nullptr);
}

void TranscriptionManager::releaseLiveEngine() {
  // Cancels the engine, unlike takeLiveEngine, which passes it on still working.
  if (realtime_)
    realtime_->cancel();
  realtime_.reset();
  captured_.reset();
  liveEngine_ = LiveTranscriberSelection::Engine::none;
  realtimeIsLeading_ = false;
  clearAudioTaps();
}

void TranscriptionManager::dropCapturedRecognition() {
  // While a recording runs the tap is still feeding this recognition, so it is left alone.
  if (!captured_ || recorder_.isRecording())
    return;
  captured_.reset();
  recorder_.onPCM = nullptr; // it fed the recognition
}

std::shared_ptr<LiveEngine> TranscriptionManager::takeLiveEngine() {
  if (!realtime_)
    return nullptr;
  // From here on the engine's partials are ignored. realtimeIsLeading_ is left as it was, so the
  // system recogniser's text cannot replace the preview while the engine finishes; dropEngine
  // resets it.
  livePreviewDeferredForOnDevice_ = false;
  auto engine = std::move(realtime_);
  realtime_.reset();
  liveEngine_ = LiveTranscriberSelection::Engine::none;
  clearAudioTaps();
  return engine;
}

void TranscriptionManager::dropEngine(const std::shared_ptr<LiveEngine>& engine) {
  engine->cancel();
  realtimeIsLeading_ = false;
  setLiveTranscript("");
}

// transcribe

std::function<void()>
TranscriptionManager::transcribe(const AudioRecorderService::RecordingResult& recording,
                                 std::optional<PocketType> pocketType, DictationSurface surface,
                                 bool skipTidy, std::optional<NoteSourceContext> sourceContext,
                                 Completion<TranscriptionResult> done) {
  // Shared, because the callbacks of the chosen route keep the take alive until it has been
  // completed.
  auto take = std::make_shared<Take>();
  take->start = env_.clock->now();
  take->audio = int64_t(recorder_.recordingTime());
  take->bytes = int64_t(recording.data.size());
  take->file = recording.fileURL;
  take->pocket = pocketType;
  take->surface = surface;
  take->skipTidy = skipTidy;
  take->source = std::move(sourceContext);
  take->done = std::move(done);
  // Taken out before the route starts, so a new recording can be prepared with its own engine
  // while this one is still finishing.
  auto engine = takeLiveEngine();
  auto captured = std::move(captured_);
  captured_.reset();
  // takeLiveEngine clears the taps only when there was an engine; here the tap still holds the
  // recognition being handed over.
  if (captured)
    clearAudioTaps();
  if (engine && surface == DictationSurface::pill)
    pillWithEngine(take, engine);
  else if (engine)
    windowWithEngine(take, engine);
  else
    filePath(take, std::move(captured));
  // The returned function holds the take weakly, so keeping it does not prolong the take, and
  // calling it once the take has been released does nothing.
  std::weak_ptr<Take> weakTake = take;
  return [weakTake] {
    if (auto t = weakTake.lock()) {
      t->cancelled = true;
      if (t->race)
        t->race->cancel();
    }
  };
}

void TranscriptionManager::pillWithEngine(std::shared_ptr<Take> take,
                                          std::shared_ptr<LiveEngine> engine) {
  auto timeline = DictationTimeline::current();
  if (timeline)
    timeline->mark(DictationTimeline::Stamp::release);
  take->captured = engine->capturedAudio().seconds();
  // With 0.30 s heard the pill reports success with an empty transcript and runs no file pass.
  if (take->captured < floorSeconds) {
    dropEngine(engine);
    if (timeline) {
      timeline->mark(DictationTimeline::Stamp::final);
      armTimeline(*take, "floor", engine->engineTrace());
    }
    return take->done(Outcome<TranscriptionResult>::success({}));
  }
  std::weak_ptr<TranscriptionManager*> weak = self_;
  Executor* main = env_.main;
  auto finished = [weak, take, engine, timeline](OnDeviceRelease::Outcome outcome) {
    auto self = weak.lock();
    if (!self)
      return;
    TranscriptionManager& m = **self;
    m.dropEngine(engine);
    take->engineTrace = engine->engineTrace();
    using Kind = OnDeviceRelease::Outcome::Kind;
    // The reason is stored before the trace line is written, so this line ends with it and so does
    // the file pass's own line later. The take is not completed here; filePath does that.
    if (outcome.kind == Kind::fallback) {
      m.liveFallback_ = "ondevice-" + outcome.value;
      std::string trace = take->engineTrace.empty() ? "engine=analyzer+whisper" : take->engineTrace;
      m.traceLine(*take, "ondevice-failed", std::nullopt,
                  " " + trace + " captured=" + twoPlaces(take->captured) + "s");
      return m.filePath(take, nullptr);
    }
    if (timeline) {
      timeline->mark(DictationTimeline::Stamp::final);
      m.armTimeline(*take, outcome.kind == Kind::text ? "local" : "silent", take->engineTrace);
    }
    TranscriptionResult result;
    // An outcome without text leaves the transcript empty and still counts as a success.
    if (outcome.kind == Kind::text)
      result.transcript = m.corrected(outcome.value);
    take->done(Outcome<TranscriptionResult>::success(result));
  };
  // The deadline is worked out from the seconds the engine heard, not from the recorder's time.
  take->race = OnDeviceRelease::race(
      std::make_shared<RaceTasks>(), *main,
      [engine](std::function<void(Outcome<std::string>)> done) { return engine->finish(done); },
      &OnDeviceStreamingTranscriber::failureTag, OnDeviceRelease::deadlineSeconds(take->captured),
      [](const std::string& reason) { return reason == "whisper-empty"; },
      [main, finished](OnDeviceRelease::Outcome outcome) {
        // Posted to the main executor because `finished` changes the manager's state, and so that
        // it never runs inside the race's own callback.
        main->post([finished, outcome] { finished(outcome); });
      });
}

// Line C: the window's engine failed, gave nothing or heard too little.
void TranscriptionManager::engineFailedLine(const Take& take) {
  // The separating space is added only when there is an engine trace, which keeps the fields one
  // space apart.
  std::string engine = take.engineTrace.empty() ? "" : take.engineTrace + " ";
  traceLine(take, "ondevice-failed", DictationSurface::window,
            " " + engine + "captured=" + twoPlaces(take.captured) + "s");
}

void TranscriptionManager::windowWithEngine(std::shared_ptr<Take> take,
                                            std::shared_ptr<LiveEngine> engine) {
  take->captured = engine->capturedAudio().seconds();
  // Read now for the too-short case, and again after finish, when the engine may have more to
  // tell.
  take->engineTrace = engine->engineTrace();
  if (take->captured < floorSeconds) {
    dropEngine(engine);
    engineFailedLine(*take);
    return filePath(take, nullptr);
  }
  std::weak_ptr<TranscriptionManager*> weak = self_;
  Executor* main = env_.main;
  engine->finish([weak, take, engine, main](Outcome<std::string> text) {
    // The engine's answer is moved to the main executor before the manager is touched.
    main->post([weak, take, engine, text] {
      auto self = weak.lock();
      if (!self)
        return;
      TranscriptionManager& m = **self;
      take->engineTrace = engine->engineTrace();
      m.dropEngine(engine);
      // Text of nothing but whitespace is treated like a failure, so the file gets a second
      // hearing.
      if (!text.ok() || blank(text.value())) {
        // An error replaces any earlier reason, while an empty answer fills one in only if none is
        // recorded. Both happen before the trace line, which prints the reason.
        if (!text.ok())
          m.liveFallback_ = "ondevice-" + OnDeviceStreamingTranscriber::failureTag(text.error());
        else if (take->captured >= floorSeconds && !m.liveFallback_)
          m.liveFallback_ = "ondevice-empty";
        m.engineFailedLine(*take);
        return m.filePath(take, nullptr);
      }
      m.finishTake(take, m.corrected(text.value()), "ondevice");
    });
  });
}

OnDeviceTranscriber& TranscriptionManager::transcriber() {
  return env_.transcriber ? *env_.transcriber : OnDeviceTranscriber::shared();
}

void TranscriptionManager::filePath(std::shared_ptr<Take> take,
                                    std::shared_ptr<CapturedAudioRecognition> captured) {
  // The recorded file is now the only source, so the preview is emptied first.
  setLiveTranscript("");
  // This pass gets the stored dictionary and the take's keywords, without the built-in and
  // promoted words that liveHints adds.
  std::vector<std::string> vocabulary =
      CustomDictionaryService::storedContextualStrings(*env_.settings);
  vocabulary.insert(vocabulary.end(), takeKeywords_.begin(), takeKeywords_.end());
  std::weak_ptr<TranscriptionManager*> weak = self_;
  // The last route: a failure here completes the take with that error. `captured` is null when an
  // engine was tried first, and otherwise may carry the recognition fed during recording.
  transcriber().transcribe(
      take->file, vocabulary,
      [weak, take](Outcome<std::string> text) {
        auto self = weak.lock();
        if (!self)
          return;
        if (!text.ok())
          return take->done(Outcome<TranscriptionResult>::failure(text.error()));
        (*self)->finishTake(take, (*self)->corrected(text.value()), "ondevice-file");
      },
      std::move(captured));
}

// The end of a take with text: the tidy step where the surface asks for it, line A or B.
void TranscriptionManager::finishTake(std::shared_ptr<Take> take, std::string transcript,
                                      const std::string& path) {
  std::weak_ptr<TranscriptionManager*> weak = self_;
  // Runs once per take with text, either at once or after the tidy step; an absent response means
  // the text was not tidied.
  auto finish = [weak, take, path](std::string transcript,
                                   std::optional<EnhancementResponse> response) {
    auto self = weak.lock();
    if (!self)
      return;
    TranscriptionManager& m = **self;
    std::string enhanced = response ? "true" : "false";
    // A file pass names the engine the transcriber used last, while a live one prints the trace
    // kept in the take.
    if (path == "ondevice-file") {
      auto engine = (m.env_.transcriber ? *m.env_.transcriber : OnDeviceTranscriber::shared())
                        .lastEngineUsed();
      m.traceLine(*take, path, take->surface,
                  std::string(" engine=") +
                      (engine ? std::string(rawValue(*engine)) : std::string("none")) +
                      " enhanced=" + enhanced);
    } else {
      std::string engine = take->engineTrace.empty() ? "" : take->engineTrace + " ";
      m.traceLine(*take, path, take->surface, " " + engine + "race=local enhanced=" + enhanced);
    }
    TranscriptionResult result;
    result.transcript = std::move(transcript);
    // The transcript stays beside the tidied text, so the caller has both.
    if (response) {
      result.enhancedText = response->enhancedText;
      result.title = response->title;
    }
    take->done(Outcome<TranscriptionResult>::success(result));
  };
  // The pill never asks for tidying, even when its text came from the file.
  if (take->surface == DictationSurface::pill || take->skipTidy)
    return finish(std::move(transcript), std::nullopt);
  // The transcript is copied into the callback because the answer arrives later, after this call
  // has returned.
  tidyStep(transcript, take->pocket, take->source,
           [finish, transcript](std::optional<EnhancementResponse> response) {
             finish(transcript, std::move(response));
           });
}

// Tidy step

std::optional<std::string> TranscriptionManager::customDictionaryList() const {
  auto stored = env_.settings->stringList("customDictionary");
  // No stored setting gives no value, but a stored list gives a string, even if no words come out
  // of it. Two words "a" and "b" become "a,b".
  if (!stored)
    return std::nullopt;
  std::string joined;
  for (const auto& word : CustomDictionaryService::contextualStrings(*stored))
    joined += (joined.empty() ? "" : ",") + word;
  return joined;
}

void TranscriptionManager::tidyStep(const std::string& text, std::optional<PocketType> pocket,
                                    const std::optional<NoteSourceContext>& source,
                                    std::function<void(std::optional<EnhancementResponse>)> done) {
  std::weak_ptr<TranscriptionManager*> weak = self_;
  Executor* main = env_.main;
  TraceLog* log = env_.log;
  auto answered = [weak, main, log, done](Outcome<EnhancementResponse> response) {
    // A failed request is logged and answered with no response, so the take still succeeds with
    // its raw transcript.
    main->post([weak, log, done, response] {
      if (!weak.lock())
        return;
      if (response.ok())
        return done(response.value());
      Log::line("Transcribe", "cleanup failed, keeping the raw transcript: " +
                                  APIClient::describe(response.error()));
      traceRequestFailure("cleanup-failed", TracedError::of(response.error()), *log);
      done(std::nullopt);
    });
  };
  // Without a pocket the service tidies by the source alone; with one, the request carries the
  // pocket, the style instructions and the user's words.
  if (!pocket)
    return voiceService_.tidy(text, source, answered);
  EnhanceRequest request;
  request.text = text;
  request.pocketType = std::string(rawValue(*pocket));
  request.industry = "everyday";
  request.writingStyle = AppStyleGuide::enhanceInstructions(pocket, source, *env_.settings);
  request.userName = env_.settings->string("userName");
  request.customDictionary = customDictionaryList();
  voiceService_.postEnhance(request, answered);
}

// Shared pieces

std::string TranscriptionManager::corrected(const std::string& text) const {
  // Phantom phrases are removed from the recogniser's own wording; personal corrections come
  // after, so they cannot alter a phrase before it is matched.
  return PersonalCorrections::apply(WhisperModelStore::stripPhantomPhrases(text));
}

void TranscriptionManager::armTimeline(const Take& take, const std::string& race,
                                       const std::string& extra) {
  auto timeline = DictationTimeline::current();
  // Timing is optional: with no current timeline nothing is armed.
  if (!timeline)
    return;
  DictationTimeline::Armed armed;
  armed.path = "ondevice";
  armed.ms = tookMs(take);
  armed.audioSeconds = take.audio;
  armed.bytes = take.bytes;
  armed.race = race;
  armed.extra = extra;
  timeline->arm(armed);
}

int64_t TranscriptionManager::tookMs(const Take& take) const {
  // Counted from the start of transcribe, so a take that fell back includes the failed engine's
  // time. Fractions are cut: 1999.6 ms gives 1999.
  return std::chrono::duration_cast<std::chrono::milliseconds>(env_.clock->now() - take.start)
      .count();
}

void TranscriptionManager::traceLine(const Take& take, const std::string& path,
                                     std::optional<DictationSurface> surface,
                                     const std::string& tail) {
  // A line reads like "path=ondevice took=850ms audio=7s bytes=336000", with the surface after the
  // path when given. `tail` must bring its own leading space, and a fallback reason comes last.
  std::string line = env_.log->timestamp() + " transcribe path=" + path;
  if (surface)
    line += std::string(" surface=") + std::string(rawValue(*surface));
  line += " took=" + std::to_string(tookMs(take)) + "ms audio=" + std::to_string(take.audio) +
          "s bytes=" + std::to_string(take.bytes) + tail;
  if (liveFallback_)
    line += " fallback=" + *liveFallback_;
  env_.log->append(line + "\n");
}

void TranscriptionManager::discardSegment(const AudioRecorderService::Segment& segment) {
  // The error_code form keeps remove from throwing on a file system error; a file that is already
  // gone is no error at all.
  std::error_code ignored;
  std::filesystem::remove(segment.url, ignored);
}

void TranscriptionManager::setLiveTranscript(std::string text) {
  // Stored before anyone is told, so listeners that read the manager see the new text. onChange
  // runs first, then the signal, even when the text is unchanged.
  liveTranscript_ = std::move(text);
  if (onChange)
    onChange();
  liveTranscriptChanged.notify(liveTranscript_);
}

} // namespace orv

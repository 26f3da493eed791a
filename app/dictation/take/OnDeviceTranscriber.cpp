/*
 * Turns a recorded file into text with up to three engines in order: Whisper, the speech analyser,
 * the legacy recogniser. One that is missing or fails gives way to the next. transcribe() starts
 * the chain, afterWhisper() asks for permission and runs the rest, and finishWith() records the
 * engine and corrects the text. transcribeSegments() uses the analyser alone and returns timed
 * segments. Both analyser routes call prepareTranscriber() for a usable locale and then
 * runAnalyzer(). Many callbacks hold a plain `this`, so the object must outlive its pending
 * requests.
 */
#include "app/dictation/take/OnDeviceTranscriber.h"

#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/dictation/transcription/TimedSegmentation.h"
#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/TextTrim.h"
#include "base/WorkerPool.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace orv {
namespace {

// This build's fallback is its basic recogniser (PocketSphinx, US English).
constexpr const char* fallbackLine =
    "Whisper transcription unavailable, falling back to the basic recogniser (PocketSphinx, US "
    "English): ";

// How long cachedTranscriptionLocale() reuses its answer. Working it out afresh makes a recogniser
// for each supported locale.
constexpr double localeCacheSeconds = 60.0;

std::string trimmed(const std::string& text) {
  return std::string(TextTrim::whitespace(text));
}

// The user-facing text of any failure on these paths.
std::string describe(const std::exception_ptr& error) {
  // Rethrowing is how the type behind the pointer is found, so `error` must not be null. The
  // specific types come before std::exception, because one that derives from it would otherwise be
  // caught there and lose its own wording.
  try {
    std::rethrow_exception(error);
  } catch (const TranscriptionError& e) {
    return e.description();
  } catch (const WhisperFinalPassError& e) {
    return description(e);
  } catch (const SpeechRecognitionError& e) {
    return e.message;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unknown error occurred";
  }
}

// A text shorter than the prefix does not match, but an empty prefix matches anything, so
// resolveLocale() rules out empty ones before it calls this.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

OnDeviceTranscriber& OnDeviceTranscriber::shared() {
  // Built on first use. As no destructor runs at exit, callbacks that arrive late still find a
  // live object.
  static OnDeviceTranscriber* transcriber = new OnDeviceTranscriber([] { // never released
    Environment e;
    e.main = &MainExecutor::shared();
    e.clock = &Clock::system();
    e.settings = &SettingsStore::standard();
    e.whisper = &WhisperModelStore::shared();
    e.speech = &PocketSphinxSpeechSystem::shared();
    e.analyzer = &sharedSpeechAnalyzer();
    e.timeoutQueue = &WorkerPool::shared();
    e.currentLocale = [] { return SpeechLocale::current(); };
    return e;
  }());
  return *transcriber;
}

// The legacy recogniser is built from `env_`, not from the moved argument, so `env_` has to be
// declared before `legacy_` in the class.
OnDeviceTranscriber::OnDeviceTranscriber(Environment environment)
    : env_(std::move(environment)), legacy_(*env_.speech, *env_.timeoutQueue) {}

// Answers known at once take the same route as late ones: they are posted to the main executor,
// not called from inside the method that found them.
template <class T> void OnDeviceTranscriber::deliver(Completion<T> done, Outcome<T> outcome) {
  env_.main->post([done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
}

// Plain text

std::shared_ptr<CapturedAudioRecognition> OnDeviceTranscriber::beginCapturedRecognition() {
  // A capture helps the legacy recogniser alone, so none is started when an engine that comes
  // before it looks usable. Nothing is asked of the user here: an undecided permission also gives
  // null.
  if (env_.whisper->disk().isComplete() || env_.analyzer->isAvailable() ||
      env_.speech->authorizationStatus() != SpeechAuthorizationStatus::authorized)
    return nullptr;
  return CapturedAudioRecognition::start(*env_.speech, transcriptionLocale());
}

void OnDeviceTranscriber::transcribe(const std::filesystem::path& file,
                                     const std::vector<std::string>& hints,
                                     Completion<std::string> done,
                                     std::shared_ptr<CapturedAudioRecognition> captured) {
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  std::error_code error;
  if (!std::filesystem::exists(file, error))
    return deliver(done, Outcome<std::string>::failure(
                             TranscriptionError::of(TranscriptionError::Kind::emptyAudio)));
  WhisperModelStore& store = *env_.whisper;
  // This is the one route that hands `captured` on. Once Whisper has been tried and failed, the
  // fallback gets null in its place.
  if (!store.disk().isComplete())
    return afterWhisper(file, hints, std::move(done), std::move(captured));
  // Without a language the store takes the current locale's; the setting does not reach here.
  auto run = [this, file, hints, done] {
    // The token is made here and shared with no one, so a caller has no way to cancel this pass.
    env_.whisper->transcribeFile(
        file, std::nullopt, Cancellable{}, [this, file, hints, done](Outcome<std::string> text) {
          if (text.ok())
            return finishWith(Engine::whisper, text.value(), done);
          Log::line("OnDevice", std::string(fallbackLine) + describe(text.error()));
          afterWhisper(file, hints, done, nullptr);
        });
  };
  // A ready store is used at once. Otherwise `run` is copied into the callback, which may come
  // after this method has returned, and a failure to get ready leads to the fallback, not to the
  // caller.
  if (store.isReady())
    return run();
  store.ensureReady([this, file, hints, done, run](Outcome<std::monostate> ready) {
    if (ready.ok())
      return run();
    Log::line("OnDevice", std::string(fallbackLine) + describe(ready.error()));
    afterWhisper(file, hints, done, nullptr);
  });
}

void OnDeviceTranscriber::afterWhisper(const std::filesystem::path& file,
                                       const std::vector<std::string>& hints,
                                       Completion<std::string> done,
                                       std::shared_ptr<CapturedAudioRecognition> captured) {
  // Permission is asked for after Whisper has been passed over, so a text made by Whisper needs
  // none. A refusal ends the chain, since both remaining engines sit behind it.
  isAuthorized([this, file, hints, done, captured](bool granted) {
    if (!granted)
      return done(Outcome<std::string>::failure(
          TranscriptionError::of(TranscriptionError::Kind::permissionDenied)));
    SpeechLocale locale = transcriptionLocale();
    auto legacy = [this, file, hints, locale, done, captured] {
      legacy_.transcribeWithLegacyRecognizer(
          file, locale, limitedRecognitionHints(hints),
          [this, done](LegacyFileRecognizer::Result result) {
            Outcome<std::string> outcome = std::visit(
                [](auto&& value) -> Outcome<std::string> {
                  using V = std::decay_t<decltype(value)>;
                  // The string alternative is the text; whatever else the result can hold is
                  // passed on as the error. A new alternative must therefore be something
                  // failure() accepts.
                  if constexpr (std::is_same_v<V, std::string>)
                    return Outcome<std::string>::success(value);
                  else
                    return Outcome<std::string>::failure(value);
                },
                std::move(result));
            // finishWith() writes `lastEngineUsed_`, so the answer goes to the main executor
            // first. No engine is left after this one, and its error is the caller's.
            env_.main->post([this, done, outcome] {
              if (!outcome.ok())
                return done(outcome);
              finishWith(Engine::legacySpeechRecognizer, outcome.value(), done);
            });
          },
          captured);
    };
    // Without an analyser (no model loaded) its step is skipped without a word.
    if (!env_.analyzer->isAvailable())
      return legacy();
    // A failure here is logged and the legacy recogniser decides the outcome. That includes a pass
    // that heard no words, which transcribeWithSpeechAnalyzer() reports as empty audio.
    transcribeWithSpeechAnalyzer(
        file, locale, hints, [this, done, legacy](Outcome<std::string> text) {
          if (text.ok())
            return finishWith(Engine::speechAnalyzer, text.value(), done);
          Log::line("OnDevice",
                    "SpeechAnalyzer unavailable, falling back: " + describe(text.error()));
          legacy();
        });
  });
}

void OnDeviceTranscriber::finishWith(Engine engine, const std::string& text,
                                     Completion<std::string> done) {
  // Set before `done` runs, so that the callback can already read it. Failures do not come through
  // here and leave the earlier engine in place. Trimming comes after the corrections and so also
  // removes spaces they leave at the ends.
  lastEngineUsed_ = engine;
  done(Outcome<std::string>::success(trimmed(PersonalCorrections::apply(text))));
}

void OnDeviceTranscriber::transcribeWithSpeechAnalyzer(const std::filesystem::path& file,
                                                       const SpeechLocale& locale,
                                                       const std::vector<std::string>& hints,
                                                       Completion<std::string> done) {
  prepareTranscriber(
      locale, false, Cancellable{}, [this, file, hints, done](Outcome<SpeechLocale> resolved) {
        if (!resolved.ok())
          return done(Outcome<std::string>::failure(resolved.error()));
        runAnalyzer(file, resolved.value(), hints, false, false, Cancellable{},
                    [done](Outcome<std::vector<SpeechRecognitionResult>> results) {
                      if (!results.ok())
                        return done(Outcome<std::string>::failure(results.error()));
                      // Results are joined with no separator added: "Hello" and " there" give
                      // "Hello there".
                      std::string text;
                      for (const auto& r : results.value())
                        text += r.formattedString;
                      text = trimmed(text);
                      // Blank text has to be an error and not an empty success, or afterWhisper()
                      // would stop here without trying the legacy recogniser.
                      if (text.empty())
                        return done(Outcome<std::string>::failure(
                            TranscriptionError::of(TranscriptionError::Kind::emptyAudio)));
                      done(Outcome<std::string>::success(text));
                    });
      });
}

// Timed segments

void OnDeviceTranscriber::transcribeSegments(const std::filesystem::path& file,
                                             const std::vector<std::string>& hints,
                                             Cancellable cancel,
                                             Completion<std::vector<TimedSegment>> done) {
  using Segments = std::vector<TimedSegment>;
  std::error_code error;
  // A missing file is a success with no segments here, while transcribe() reports it as empty
  // audio.
  if (!std::filesystem::exists(file, error))
    return deliver(done, Outcome<Segments>::success({}));
  // This route does not ask for permission: an undecided status fails just as a refusal does.
  if (env_.speech->authorizationStatus() != SpeechAuthorizationStatus::authorized)
    return deliver(done, Outcome<Segments>::failure(
                             TranscriptionError::of(TranscriptionError::Kind::permissionDenied)));
  if (!env_.analyzer->isAvailable())
    return deliver(done, Outcome<Segments>::failure(TranscriptionError::of(
                             TranscriptionError::Kind::recognizerUnavailable)));
  // Can lag behind a change of the language setting by up to a minute; transcribe() resolves the
  // locale afresh.
  SpeechLocale locale = cachedTranscriptionLocale();
  prepareTranscriber(locale, true, cancel,
                     [this, file, hints, cancel, done](Outcome<SpeechLocale> resolved) {
                       if (!resolved.ok())
                         return done(Outcome<Segments>::failure(resolved.error()));
                       runAnalyzer(file, resolved.value(), hints, true, true, cancel,
                                   [done](Outcome<std::vector<SpeechRecognitionResult>> results) {
                                     if (!results.ok())
                                       return done(Outcome<Segments>::failure(results.error()));
                                     Segments output;
                                     // Each result is segmented on its own.
                                     for (const auto& r : results.value()) {
                                       auto more = segments(timedWords(transcriberResult(r)));
                                       output.insert(output.end(), more.begin(), more.end());
                                     }
                                     done(Outcome<Segments>::success(std::move(output)));
                                   });
                     });
}

// Rebuilds one text from the words and notes where each lies in it: "Hi" and " there" give runs at
// offset 0 with length 2 and offset 2 with length 6. A result without words keeps its text but has
// no runs and no range. The range goes from the first word's start to the last one's end, so the
// words must be in time order.
TranscriberResult OnDeviceTranscriber::transcriberResult(const SpeechRecognitionResult& result) {
  TranscriberResult out;
  if (result.words.empty()) {
    out.text = result.formattedString;
    return out;
  }
  for (const auto& word : result.words) {
    // The offset is the length of the text so far, so the run has to be added before the word is
    // appended.
    out.runs.push_back({out.text.size(), word.text.size(), word.start, word.end});
    out.text += word.text;
  }
  out.rangeStart = result.words.front().start;
  out.rangeEnd = result.words.back().end;
  return out;
}

// The analyser's two steps

void OnDeviceTranscriber::prepareTranscriber(const SpeechLocale& locale, bool timed,
                                             Cancellable cancel, Completion<SpeechLocale> done) {
  SpeechAnalyzer& analyzer = *env_.analyzer;
  if (!analyzer.isAvailable())
    return deliver(done, Outcome<SpeechLocale>::failure(TranscriptionError::of(
                             TranscriptionError::Kind::recognizerUnavailable)));
  // When the analyser knows no matching locale the requested one is kept, and the asset status
  // below decides what becomes of it.
  SpeechLocale resolved = analyzer.supportedLocale(locale).value_or(locale);
  auto notInstalled =
      Outcome<SpeechLocale>::failure(TranscriptionError::modelNotInstalled(resolved));
  // A download already under way is an error, not something to wait for, so plain transcription
  // moves on to the legacy recogniser. A locale that is supported but not yet installed goes on to
  // the installation below.
  switch (analyzer.assetStatus(resolved)) {
  case SpeechAssetStatus::installed:
    return deliver(done, Outcome<SpeechLocale>::success(resolved));
  case SpeechAssetStatus::downloading:
    return deliver(done, Outcome<SpeechLocale>::failure(
                             TranscriptionError::of(TranscriptionError::Kind::modelDownloading)));
  case SpeechAssetStatus::unsupported:
    return deliver(done, notInstalled);
  case SpeechAssetStatus::supported:
    break;
  }
  auto installation = analyzer.installationRequest(resolved);
  if (!installation)
    return deliver(done, notInstalled);
  // The plain module's install stops with its caller; the timed one's runs to its end.
  installation->downloadAndInstall([this, done, resolved, timed, cancel](std::exception_ptr error) {
    Outcome<SpeechLocale> outcome =
        error ? Outcome<SpeechLocale>::failure(error) : Outcome<SpeechLocale>::success(resolved);
    // A timed caller's cancellation is not looked at here; the first check in runAnalyzer()
    // catches it once the installation has ended.
    if (!timed && cancel.isCancelled())
      outcome = Outcome<SpeechLocale>::failure(SpeechAnalysisCancelled{});
    deliver(done, outcome);
  });
}

void OnDeviceTranscriber::runAnalyzer(const std::filesystem::path& file, const SpeechLocale& locale,
                                      const std::vector<std::string>& hints, bool timed,
                                      bool managed, Cancellable cancel,
                                      Completion<std::vector<SpeechRecognitionResult>> done) {
  using Results = std::vector<SpeechRecognitionResult>;
  // Catches a cancellation that came while the assets were being prepared, before any decoding
  // starts.
  if (managed && cancel.isCancelled())
    return deliver(done, Outcome<Results>::failure(SpeechAnalysisCancelled{}));
  SpeechAnalysisOptions options;
  options.locale = locale;
  options.contextualStrings = limitedRecognitionHints(hints);
  options.wordTimes = timed;
  // Only the managed mode lets the caller's cancellation reach the decoding.
  if (managed)
    options.cancel = cancel;
  struct Collected {
    std::mutex mutex;
    Results results;
  };
  // Owned by the callback, because the events go on after this method has returned.
  auto collected = std::make_shared<Collected>();
  // Copied out so that the callback does not need `this`.
  Executor* main = env_.main;
  env_.analyzer->analyzeFile(
      file, options, [collected, main, managed, cancel, done](const SpeechAnalyzer::Event& event) {
        std::lock_guard lock(collected->mutex);
        // Stored before `ended` is tested, so a last event that also carries a result does not
        // lose it. If the run ends in an error, the results gathered so far are dropped.
        if (event.result)
          collected->results.push_back(*event.result);
        if (!event.ended)
          return;
        Outcome<Results> outcome = event.error ? Outcome<Results>::failure(event.error)
                                               : Outcome<Results>::success(collected->results);
        // A cancellation that comes too late to stop the decoding still turns a success into a
        // cancelled outcome. A real error is kept as it is.
        if (managed && outcome.ok() && cancel.isCancelled())
          outcome = Outcome<Results>::failure(SpeechAnalysisCancelled{});
        main->post([done, outcome] { done(outcome); });
      });
}

// Permission and language

void OnDeviceTranscriber::isAuthorized(std::function<void(bool)> done) {
  // A settled status answers inside this call, so `done` may run before isAuthorized() returns. An
  // undecided one asks, and the answer is posted to the main executor.
  switch (env_.speech->authorizationStatus()) {
  case SpeechAuthorizationStatus::authorized:
    return done(true);
  case SpeechAuthorizationStatus::denied:
  case SpeechAuthorizationStatus::restricted:
    return done(false);
  case SpeechAuthorizationStatus::notDetermined:
    break;
  }
  Executor* main = env_.main;
  env_.speech->requestAuthorization([main, done](SpeechAuthorizationStatus status) {
    main->post([done, status] { done(status == SpeechAuthorizationStatus::authorized); });
  });
}

// Makes identifiers comparable: "en_US" and "en-us" both become "en-us". The cast matters because
// std::tolower is undefined for negative char values.
std::string OnDeviceTranscriber::normalisedIdentifier(const std::string& identifier) {
  std::string out = identifier;
  for (auto& c : out)
    c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<SpeechLocale> OnDeviceTranscriber::onDeviceLocales() const {
  std::vector<SpeechLocale> candidates;
  for (const auto& locale : env_.speech->supportedLocales()) {
    // A locale for which no recogniser can be made is left out, as is one that cannot work on the
    // device.
    auto recognizer = env_.speech->makeRecognizer(locale);
    if (recognizer && recognizer->supportsOnDeviceRecognition())
      candidates.push_back(locale);
  }
  return candidates;
}

// Tries the setting first, then the exact current locale, then its language, and last returns the
// current locale even if it is no candidate, as happens with an empty list. With the setting "en"
// and current "en_GB", that locale is taken if present; without it, "en-AU" comes before "en-US"
// by sort order.
SpeechLocale OnDeviceTranscriber::resolveLocale(const std::vector<SpeechLocale>& candidates,
                                                const SpeechLocale& current,
                                                const std::optional<std::string>& setting) {
  // Several candidates may pass one test; the first by identifier is taken.
  std::vector<SpeechLocale> sorted = candidates;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.identifier < b.identifier; });
  std::string now = normalisedIdentifier(current.identifier);
  // Tests the normalised form but returns the candidate with its identifier as the speech system
  // spells it.
  auto find = [&](auto test) -> std::optional<SpeechLocale> {
    for (const auto& c : sorted)
      if (test(normalisedIdentifier(c.identifier)))
        return c;
    return std::nullopt;
  };
  auto equalsCurrent = [&](const std::string& id) { return id == now; };
  if (setting && !setting->empty()) {
    std::string preferred = normalisedIdentifier(*setting);
    // Without this step a setting of "en" would give a British user the first English candidate by
    // identifier, even with "en-GB" in the list.
    if (startsWith(now, preferred))
      if (auto found = find(equalsCurrent))
        return *found;
    if (auto found = find([&](const std::string& id) { return startsWith(id, preferred); }))
      return *found;
  }
  if (auto found = find(equalsCurrent))
    return *found;
  // "C" and "POSIX" name the system's neutral locale, which has no language of its own, so English
  // stands in for it.
  std::string language = current.languageCode();
  if (language.empty() || language == "c" || language == "posix")
    language = "en";
  if (auto found = find([&](const std::string& id) { return startsWith(id, language); }))
    return *found;
  return current;
}

// Reads the setting and the candidates on each call, so a changed language counts from the next
// transcription.
SpeechLocale OnDeviceTranscriber::transcriptionLocale() const {
  return resolveLocale(onDeviceLocales(), env_.currentLocale(),
                       env_.settings->string("transcriptionLanguage"));
}

// Reuses an answer that is less than 60 seconds old; at exactly 60 it is worked out again. The
// cache has no lock, so calls must not overlap on different threads.
SpeechLocale OnDeviceTranscriber::cachedTranscriptionLocale() {
  TimePoint now = env_.clock->now();
  if (cachedLocale_ && toSeconds(now - cachedLocale_->second) < localeCacheSeconds)
    return cachedLocale_->first;
  SpeechLocale locale = transcriptionLocale();
  cachedLocale_ = {locale, now};
  return locale;
}

} // namespace orv

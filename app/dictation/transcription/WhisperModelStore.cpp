/*
 * Takes the speech model from disk or download to a loaded recognizer, then runs transcriptions
 * and warm-ups on it. prepare() leads through an optional download to load() and
 * finishPreparation(), which publishes the phase and may plan a retry. Samples are trimmed and
 * given options in transcribeSamples() and decoded in runRecognizer(); a file is read first and
 * then joins that path. Work on the worker threads does not touch the store's fields: it uses
 * copies and brings its result back to the main executor through callbacks bound to life_, where
 * phase_, kit_ and transcriptionsInFlight_ are updated.
 */
#include "app/dictation/transcription/WhisperModelStore.h"

#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "app/dictation/transcription/WhisperModelDownload.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/whisper/WhisperAudioFile.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperEnergyVad.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orv {
namespace {

// The store's worker threads: a model load and a transcription may run side by side. Never
// destroyed, like the store, so that exit does not wait for a transcription.
Executor& storeWorkers() {
  static WorkerPool* workers = new WorkerPool(2);
  return *workers;
}

// Built on first use and then shared by reference, so later warm-ups do not fill the buffer again.
// The language runs the initializer once even if two workers arrive together.
const std::vector<float>& warmUpSamples() {
  static const std::vector<float> silence(48000, 0.0f); // 3 s at 16 kHz
  return silence;
}

} // namespace

// Compares only the fields that matter for the kind, so a leftover progress value does not make
// two ready phases differ. setPhase() relies on this to skip repeats.
bool WhisperModelStore::Phase::operator==(const Phase& other) const {
  if (kind != other.kind)
    return false;
  if (kind == Kind::downloading)
    return progress == other.progress; // NaN != NaN
  if (kind == Kind::failed)
    return failure == other.failure && reason == other.reason && refused == other.refused;
  return true;
}

WhisperModelStore& WhisperModelStore::shared() {
  static WhisperModelStore* store = new WhisperModelStore(Environment{}); // never released
  return *store;
}

WhisperModelStore::WhisperModelStore(Environment environment)
    : environment_(std::move(environment)) {
  // Fills in whatever the caller left empty. The order matters: the defaults for disk and download
  // use settings, and the warm-up needs main and clock, so those must be set first.
  Environment& e = environment_;
  if (!e.main)
    e.main = &MainExecutor::shared();
  if (!e.worker)
    e.worker = &storeWorkers();
  if (!e.clock)
    e.clock = &Clock::system();
  if (!e.settings)
    e.settings = &SettingsStore::standard();
  if (!e.vocabulary)
    e.vocabulary = &TakeVocabulary::shared();
  if (!e.locale)
    e.locale = [] { return SpeechLocale::current(); };
  if (!e.loader)
    e.loader = [](const std::filesystem::path& file) {
      return std::shared_ptr<WhisperRecognizer>(WhisperCppRecognizer::load(file));
    };
  if (!e.disk)
    e.disk = [settings = e.settings] { return WhisperModelDisk::standard(*settings); };
  if (!e.download)
    e.download = WhisperModelDownload::standard(*e.settings);
  warmth_ = WhisperWarmUp::make(*e.main, *e.clock);
}

WhisperModelStore::~WhisperModelStore() {
  // Ends the bound callbacks before the members go, because downloads and workers may still be
  // running and will report later.
  life_.end();
  retry_.cancel();
}

int WhisperModelStore::observePhase(std::function<void(const Phase&)> observer) {
  // The observer hears of changes only; it is not called with the current phase. The number
  // returned is the key under which it was stored.
  observers_[nextObserver_] = std::move(observer);
  return nextObserver_++;
}

void WhisperModelStore::stopObservingPhase(int token) {
  observers_.erase(token);
}

void WhisperModelStore::setPhase(Phase phase) {
  if (phase == phase_)
    return;
  // Stored before the observers run, so one that asks isReady() gets an answer that fits the new
  // phase.
  phase_ = phase;
  // Iterating over a copy lets an observer add or remove observers during its call. One removed in
  // this round is still called this time.
  auto observers = observers_;
  for (auto& [token, observer] : observers)
    observer(phase_);
}

// Answers through the main executor even when the result is known at once, so callers meet the
// same order in every case. The store is not captured, so the answer does not depend on it.
template <class T> void WhisperModelStore::deliver(Completion<T> done, Outcome<T> outcome) {
  environment_.main->post(
      [done = std::move(done), outcome = std::move(outcome)] { done(outcome); });
}

bool WhisperModelStore::isReady() const {
  // A running transcription makes the store not ready, although the phase remains ready.
  return phase_.kind == Phase::Kind::ready && kit_ && transcriptionsInFlight_ == 0;
}

std::string WhisperModelStore::modelVariant() const {
  return disk().variant;
}

std::string WhisperModelStore::whisperLanguage(const std::optional<std::string>& language) const {
  return whisperLanguage(language, environment_.locale());
}

bool WhisperModelStore::supportsLanguage(const std::string& code) const {
  if (!kit_)
    return false;
  const auto& codes = kit_->supportedLanguages();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Preparation

void WhisperModelStore::prepare() {
  // The generation number goes along with this preparation's callbacks, so that late news from an
  // older one can be recognised and ignored.
  auto generation = preparation_.begin();
  if (!generation)
    return;
  // This attempt takes the place of a retry still waiting from an earlier failure.
  retry_.cancel();
  // Read once and copied into the callbacks: the variant that was downloaded is the one loaded,
  // even if the setting changes meanwhile.
  WhisperModelDisk disk = environment_.disk();
  if (disk.isComplete())
    return load(*generation, disk);
  setPhase(Phase::downloading(0));
  auto throttle = std::make_shared<ProgressThrottle>(environment_.progressInterval);
  Executor& main = *environment_.main;
  Clock* clock = environment_.clock;
  int g = *generation;
  // The download reports on its own threads.
  environment_.download(
      disk,
      [clock, throttle,
       progress = life_.bindOn(main,
                               [g](WhisperModelStore& store, double fraction) {
                                 // Progress is posted and may arrive late. Without the test on the
                                 // phase, such a value could turn loading or failed back into
                                 // downloading.
                                 if (store.preparation_.generation() == g &&
                                     store.phase_.kind == Phase::Kind::downloading)
                                   store.setPhase(Phase::downloading(std::min(fraction, 1.0)));
                               })](double fraction) {
        // The throttle is asked on the download's own thread, so a value it drops costs the main
        // executor nothing.
        if (throttle->shouldPublish(fraction, clock->now()))
          progress(fraction);
      },
      life_.bindOn(main, [g, disk](WhisperModelStore& store,
                                   std::optional<WhisperModelDownloadFailure> failure) {
        // The whole failure is passed on, so its reason and the note on a refused file reach the
        // phase.
        if (failure)
          store.finishPreparation(g, failure);
        else
          store.load(g, disk);
      }));
}

// Builds the recognizer on a worker, with the loader and the path copied into the task, and
// returns to the main executor to store it.
void WhisperModelStore::load(int generation, const WhisperModelDisk& disk) {
  setPhase(Phase::loading());
  environment_.worker->post(
      [loaded = life_.bindOn(
           *environment_.main,
           [generation](WhisperModelStore& store, const std::shared_ptr<WhisperRecognizer>& kit,
                        const std::string& why) {
             // The loader may have thrown, in which case why holds the message, or returned null,
             // which leaves why empty.
             if (!kit) {
               Log::line("Whisper", "The model did not load: " + why);
               return store.finishPreparation(generation, WhisperModelFailure::load);
             }
             // Set before the phase changes: finishPreparation() calls the observers at once, and
             // isReady() needs both.
             store.kit_ = kit;
             store.finishPreparation(generation, std::nullopt);
           }),
       loader = environment_.loader, file = disk.modelFile()] {
        std::shared_ptr<WhisperRecognizer> kit;
        std::string why;
        try {
          kit = loader(file);
        } catch (const std::exception& e) {
          why = e.what();
        }
        // The final pass's decoding state, made now so that the first take after launch does
        // not make it after key-up; if it cannot be made, that first pass tries again.
        if (kit) {
          try {
            kit->prepare(WhisperUser::finalPass);
          } catch (const std::exception& e) {
            Log::line("Whisper",
                      std::string("The decoding state waits for the first take: ") + e.what());
          } catch (...) {
            Log::line("Whisper", "The decoding state waits for the first take");
          }
        }
        loaded(kit, why);
      });
}

// The common end of a preparation, for success, a failed download and a failed load. A call from
// an older generation changes nothing.
void WhisperModelStore::finishPreparation(int generation,
                                          std::optional<WhisperModelDownloadFailure> failure) {
  if (generation != preparation_.generation())
    return;
  // The phase is settled before finish(), so a recheck waiting in ensureReady() sees the result
  // and not the loading phase.
  setPhase(failure ? Phase::failed(*failure) : Phase::ready());
  preparation_.finish();
  // A download may fail for a while (offline, a full disk); a model that does not load will
  // not load later either.
  if (failure && failure->kind != WhisperModelFailure::load) {
    // Each failed attempt plans the next after the same delay, with no limit on their number. The
    // phase is tested again when the time comes, as another prepare() may have started or
    // succeeded by then.
    retry_ = life_.postAfter(*environment_.main, seconds(environment_.retryAfter),
                             [](WhisperModelStore& store) {
                               if (store.phase_.kind == Phase::Kind::failed)
                                 store.prepare();
                             });
  }
}

// Waits for a preparation but starts none. With model files missing it answers notReady
// immediately instead of waiting for a long download.
void WhisperModelStore::ensureReady(Completion<std::monostate> done) {
  if (isReady())
    return deliver(std::move(done), Outcome<std::monostate>::success({}));
  if (!environment_.disk().isComplete())
    return deliver(std::move(done),
                   Outcome<std::monostate>::failure(WhisperFinalPassError::notReady));
  auto notReady = [done] {
    done(Outcome<std::monostate>::failure(WhisperFinalPassError::notReady));
  };
  // The end of a preparation does not mean success, so readiness is tested anew. If the store is
  // gone by then, the caller still gets notReady.
  auto recheck = life_.bindOrElse(
      [done, notReady](WhisperModelStore& store) {
        if (store.isReady())
          return done(Outcome<std::monostate>::success({}));
        notReady();
      },
      notReady);
  const auto& task = preparation_.lastTask();
  // Without any preparation to wait for, the recheck still goes through the main executor, so done
  // is not called from inside this method.
  if (!task)
    return environment_.main->post(recheck);
  task->whenDone([main = environment_.main, recheck] { main->post(recheck); });
}

// Transcription

void WhisperModelStore::transcribeSamples(std::vector<float> samples,
                                          std::optional<std::string> language, Cancellable cancel,
                                          Completion<std::string> done) {
  // Tests the phase and not isReady(), so a take is accepted while another is still being
  // transcribed.
  if (!kit_ || phase_.kind != Phase::Kind::ready)
    return deliver(std::move(done), Outcome<std::string>::failure(WhisperFinalPassError::notReady));
  std::vector<float> trimmed = trimSilence(samples, 16000);
  // Nothing but silence is answered here and never reaches the recognizer.
  if (trimmed.empty())
    return deliver(std::move(done), Outcome<std::string>::failure(WhisperFinalPassError::empty));
  // Counted only after the early returns. From here runRecognizer() must answer exactly once, or
  // the store would never be ready again.
  ++transcriptionsInFlight_;
  auto glossary = TakeVocabulary::glossaryLine(environment_.vocabulary->words());
  WhisperDecodingOptions options = decodingOptions(whisperLanguage(language), {});
  const WhisperTokenizer* tokenizer = kit_->tokenizer();
  // The glossary text is kept beside its tokens because runRecognizer() compares the result with
  // it; if it did not go into the prompt, there is no echo to look for.
  if (glossary && tokenizer)
    options.promptTokens = glossaryTokens(*tokenizer, *glossary);
  else
    glossary.reset(); // without a tokenizer the glossary is not used
  runRecognizer(kit_, std::move(trimmed), std::move(options), glossary, cancel, std::move(done));
}

void WhisperModelStore::runRecognizer(std::shared_ptr<WhisperRecognizer> kit,
                                      std::vector<float> samples, WhisperDecodingOptions options,
                                      std::optional<std::string> glossary, Cancellable cancel,
                                      Completion<std::string> done) {
  // Copied out of the environment, since the worker may finish after the store is gone.
  Executor* main = environment_.main;
  // The answer comes whether or not the store is still there.
  auto answer = life_.bindOrElse(
      [done](WhisperModelStore& store, const Outcome<std::string>& outcome) {
        // Lowered before done runs, so a caller that asks isReady() in its callback no longer
        // finds this transcription counted.
        --store.transcriptionsInFlight_;
        done(outcome);
      },
      [done](const Outcome<std::string>& outcome) { done(outcome); });
  // The task holds its own reference to the recognizer, which therefore stays alive even if kit_
  // is replaced during decoding.
  environment_.worker->post([=, samples = std::move(samples), options = std::move(options)] {
    Outcome<std::string> outcome = Outcome<std::string>::success("");
    try {
      std::string text =
          joinedText(kit->transcribe(WhisperUser::finalPass, samples, options, cancel));
      // A text that only repeats the glossary is decoded once more without it.
      if (glossary && TakeVocabulary::isGlossaryEcho(text, *glossary)) {
        // Only the prompt is removed; the other options stay. The second text is taken as it
        // comes, without another echo test, so there are at most two passes.
        WhisperDecodingOptions unprompted = options;
        unprompted.promptTokens.clear();
        text = joinedText(kit->transcribe(WhisperUser::finalPass, samples, unprompted, cancel));
      }
      outcome = Outcome<std::string>::success(stripPhantomPhrases(text));
    } catch (...) {
      outcome = Outcome<std::string>::failure(std::current_exception());
    }
    main->post([answer, outcome]() mutable { answer(outcome); });
  });
}

void WhisperModelStore::transcribeFile(std::filesystem::path file,
                                       std::optional<std::string> language, Cancellable cancel,
                                       Completion<std::string> done) {
  if (!kit_ || phase_.kind != Phase::Kind::ready)
    return deliver(std::move(done), Outcome<std::string>::failure(WhisperFinalPassError::notReady));
  Executor* main = environment_.main;
  // Readiness is tested again inside transcribeSamples(), because reading the file takes time. The
  // samples come by non-const reference so that they can be moved on without copying a long
  // recording.
  auto transcribe = life_.bindOrElse(
      [language, cancel, done](WhisperModelStore& store, std::vector<float>& samples) {
        store.transcribeSamples(std::move(samples), language, cancel, done);
      },
      [done](std::vector<float>&) {
        done(Outcome<std::string>::failure(WhisperFinalPassError::notReady));
      });
  environment_.worker->post([main, file, done, transcribe] {
    std::vector<float> samples;
    std::exception_ptr failure;
    try {
      samples = WhisperAudioFile::load(file);
    } catch (...) {
      failure = std::current_exception();
    }
    main->post([samples = std::move(samples), failure, done, transcribe]() mutable {
      // A file that cannot be read and one without samples are answered directly, without
      // involving the store.
      if (failure)
        return done(Outcome<std::string>::failure(failure));
      if (samples.empty())
        return done(Outcome<std::string>::failure(WhisperFinalPassError::empty));
      transcribe(samples);
    });
  });
}

bool WhisperModelStore::warmUpOnKeyDown() {
  // False means that no warm-up was started; otherwise the answer is that of startIfIdle().
  if (!kit_)
    return false;
  bool ready = phase_.kind == Phase::Kind::ready && transcriptionsInFlight_ == 0;
  Executor* worker = environment_.worker;
  Clock* clock = environment_.clock;
  return warmth_->startIfIdle(ready, [kit = kit_, worker, clock](std::function<void()> done) {
    worker->post([kit, clock, done] {
      // Taken on the worker, so the logged time leaves out any wait for a free thread.
      TimePoint start = clock->now();
      try {
        // The text is thrown away, so the fixed language does not matter to the user.
        kit->transcribe(WhisperUser::warmUp, warmUpSamples(), decodingOptions("en", {}),
                        Cancellable{});
      } catch (...) {
        // A warm-up never fails outwardly.
      }
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock->now() - start);
      Log::line("Whisper", "keydown warm-up took " + std::to_string(ms.count()) + " ms");
      // Reached after an exception as well, so warmth_ learns of the end of a failed run too.
      done();
    });
  });
}

// Pure helpers

std::string WhisperModelStore::whisperLanguage(const std::optional<std::string>& language,
                                               const SpeechLocale& locale) {
  auto lower = [](std::string s) {
    for (auto& c : s)
      c = char(std::tolower((unsigned char)c));
    return s;
  };
  // A language given by the caller is only lowercased, not checked against the model.
  if (language && !language->empty())
    return lower(*language);
  const std::string& id = locale.identifier;
  // Keeps what stands before the first separator: "pt_BR" gives "pt" and "zh-Hans" gives "zh".
  // "C.UTF-8" gives "C", which is too short for a language code, so the result is "en".
  size_t end = id.find_first_of("_-.@");
  std::string code = id.substr(0, end);
  bool letters =
      code.size() >= 2 && code.size() <= 3 &&
      std::all_of(code.begin(), code.end(), [](char c) { return std::isalpha((unsigned char)c); });
  return letters ? lower(code) : "en";
}

std::vector<float> WhisperModelStore::trimSilence(const std::vector<float>& samples,
                                                  int sampleRate) {
  if (samples.empty())
    return {};
  float peak = 0;
  for (float s : samples)
    peak = std::max(peak, std::fabs(s));
  // An empty result tells transcribeSamples() that there is nothing to decode. A peak of exactly
  // 0.001 still counts as silence.
  if (!(peak > 0.001f))
    return {};
  WhisperEnergyVad vad;
  vad.sampleRate = sampleRate;
  vad.frameLength = 0.1;
  vad.frameOverlap = 0;
  vad.energyThreshold = 0.005f;
  auto chunks = vad.voicedChunks(samples);
  // There was some sound but no frame passed the threshold. Quiet speech can look like this, so
  // the take is kept whole.
  if (chunks.empty())
    return samples;
  size_t count = samples.size();
  // Half a second is kept on each side, 8000 samples at 16 kHz, so that soft beginnings and
  // endings of words survive. The comparison below prevents the unsigned subtraction from wrapping
  // when speech starts earlier than that.
  size_t pad = size_t(double(sampleRate) * 0.5);
  size_t start = chunks.front().start > pad ? chunks.front().start - pad : 0;
  size_t end = std::min(count, chunks.back().end + pad);
  if (end <= start)
    return samples;
  // A long take whose voiced part is that small is not trusted to be cut.
  if (count > size_t(2 * sampleRate) && double(end - start) / double(count) < 0.3)
    return samples;
  if (start == 0 && end == count)
    return samples;
  return {samples.begin() + std::ptrdiff_t(start), samples.begin() + std::ptrdiff_t(end)};
}

// Used by real takes and by the warm-up, so that both decode with the same settings apart from
// language and prompt.
WhisperDecodingOptions WhisperModelStore::decodingOptions(const std::string& language,
                                                          std::vector<int32_t> promptTokens) {
  WhisperDecodingOptions o;
  o.verbose = false;
  o.task = WhisperDecodingOptions::Task::transcribe;
  o.language = language;
  o.temperature = 0.0f;
  o.temperatureIncrementOnFallback = 0.2f;
  o.temperatureFallbackCount = 2;
  // Both callers here pass a settled language, so there is nothing to detect.
  o.detectLanguage = false;
  o.skipSpecialTokens = true;
  o.withoutTimestamps = false; // segment timestamps on
  o.wordTimestamps = false;
  o.maxInitialTimestamp.reset();
  o.promptTokens = std::move(promptTokens);
  o.suppressBlank = true;
  o.compressionRatioThreshold = 2.4f;
  o.logProbThreshold = -1.0f;
  o.noSpeechThreshold = 0.6f;
  o.concurrentWorkerCount.reset();
  return o;
}

// Turns the glossary line into prompt tokens. The leading space matters because Whisper's
// vocabulary has separate tokens for words that follow a space.
std::vector<int32_t> WhisperModelStore::glossaryTokens(const WhisperTokenizer& tokenizer,
                                                       const std::string& line) {
  constexpr size_t kept = 120;
  std::vector<int32_t> tokens;
  int32_t firstSpecial = tokenizer.firstSpecialToken();
  for (int32_t token : tokenizer.encode(" " + line))
    if (token < firstSpecial)
      tokens.push_back(token);
  // The end of the line is what survives: of 150 tokens the first 30 are dropped. The size test
  // keeps the iterator arithmetic inside the vector.
  if (tokens.size() > kept)
    tokens.erase(tokens.begin(), tokens.end() - std::ptrdiff_t(kept));
  return tokens;
}

// Joins the texts with single spaces and none at either end: " Hello " and "big\n world" give
// "Hello big world". Splitting by byte does not harm UTF-8, as these separators never occur inside
// a longer character.
std::string WhisperModelStore::joinedText(const std::vector<WhisperResult>& results) {
  std::string out;
  std::string word;
  auto flush = [&] {
    if (word.empty())
      return;
    if (!out.empty())
      out += ' ';
    out += word;
    word.clear();
  };
  for (size_t i = 0; i < results.size(); ++i) {
    for (char c : results[i].text) {
      if (c == ' ' || c == '\n' || c == '\r')
        flush();
      else
        word += c;
    }
    flush(); // results are joined with a space
  }
  return out;
}

} // namespace orv

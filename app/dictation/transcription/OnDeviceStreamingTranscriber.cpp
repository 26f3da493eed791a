/*
 * Takes one take from key-down to its final text. start() checks Whisper first, then opens the
 * analyser and fills slot_, through which the feed hands over its samples. append() gives the PCM
 * both to takeAudio_ and to the feed, and analyser events come back by way of the main executor to
 * onAnalysisEvent(), which builds the preview. finish() stops the analyser and runs the Whisper
 * pass over takeAudio_. The flags connectTask_, analyzerStopped_, isFlushing_ and isCancelled_
 * decide which late arrivals still count, so they are touched on the main executor alone.
 */
#include "app/dictation/transcription/OnDeviceStreamingTranscriber.h"

#include "app/dictation/transcription/WhisperFinalPass.h"
#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "base/Graphemes.h"
#include "base/Log.h"
#include "base/SerialQueue.h"
#include "base/TextTrim.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace orv {
namespace {

using Done = std::function<void(Outcome<std::monostate>)>;

Outcome<std::monostate> failed(OnDeviceStreamingError error) {
  return Outcome<std::monostate>::failure(error);
}
Outcome<std::monostate> failed(WhisperFinalPassError error) {
  return Outcome<std::monostate>::failure(error);
}

// Works byte by byte: in the default C locale "ADA" becomes "ada", while the bytes of a non-ASCII
// letter stay as they are. The cast matters because std::tolower is undefined for negative values.
std::string lowered(std::string text) {
  for (auto& c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The process's scheduled installs, by locale identifier (main executor only).
std::set<std::string>& scheduledInstalls() {
  static std::set<std::string> scheduled;
  return scheduled;
}

} // namespace

std::string description(OnDeviceStreamingError error) {
  switch (error) {
  case OnDeviceStreamingError::unavailable:
    return "On-device transcription is not available on this computer.";
  case OnDeviceStreamingError::unsupportedLocale:
    return "This language has no on-device model.";
  case OnDeviceStreamingError::modelNotInstalled:
    return "The on-device model is not installed yet.";
  case OnDeviceStreamingError::modelDownloading:
    return "The on-device model is still downloading.";
  case OnDeviceStreamingError::noAudioFormat:
    return "The on-device model accepts no audio format this computer can give it.";
  case OnDeviceStreamingError::timedOut:
    return "On-device transcription did not finish in time.";
  case OnDeviceStreamingError::cancelled:
    return "Cancelled.";
  }
  return {};
}

// The analysis as the feed's queue hands it audio.
struct OnDeviceStreamingTranscriber::AnalysisSlot {
  std::mutex mutex;
  std::shared_ptr<LiveSpeechAnalysis> analysis;
};

std::shared_ptr<OnDeviceStreamingTranscriber>
OnDeviceStreamingTranscriber::make(Environment environment, std::optional<std::string> languageCode,
                                   std::shared_ptr<WhisperTakeAudio> takeAudio,
                                   WhisperTranscribing* whisper, AnalyzerOpener analyzerOpener,
                                   std::shared_ptr<Executor> feedQueue) {
  auto transcriber = std::shared_ptr<OnDeviceStreamingTranscriber>(
      new OnDeviceStreamingTranscriber(std::move(environment), std::move(languageCode),
                                       std::move(takeAudio), whisper, std::move(analyzerOpener)));
  // The feed's callback holds the slot, not the transcriber: the transcriber owns the feed, so a
  // shared pointer back to it would keep both alive for good.
  auto slot = transcriber->slot_;
  auto yield = [slot](std::vector<float> samples) {
    // The lock is held through append(), so stopAnalyzer() can't empty the slot halfway through a
    // hand-over. Samples that meet an empty slot are dropped.
    std::lock_guard lock(slot->mutex);
    if (slot->analysis)
      slot->analysis->append(std::move(samples));
  };
  if (!feedQueue)
    feedQueue = std::make_shared<SerialQueue>("orvindle.ondevice.feed");
  transcriber->feed_ = std::make_unique<OnDeviceAudioFeed>(OnDeviceAudioFeed::takeSampleRate,
                                                           feedQueue, yield, [] {});
  // The first-frame hop: to the main executor, while the transcriber exists.
  std::weak_ptr<OnDeviceStreamingTranscriber> weak = transcriber;
  Executor* main = transcriber->env_.main;
  transcriber->feed_->setOnFirstBuffer([weak, main] {
    main->post([weak] {
      if (auto self = weak.lock(); self && self->onFirstFrame)
        self->onFirstFrame();
    });
  });
  return transcriber;
}

OnDeviceStreamingTranscriber::OnDeviceStreamingTranscriber(
    Environment environment, std::optional<std::string> languageCode,
    std::shared_ptr<WhisperTakeAudio> takeAudio, WhisperTranscribing* whisper,
    AnalyzerOpener analyzerOpener)
    : env_(std::move(environment)), languageCode_(std::move(languageCode)),
      slot_(std::make_shared<AnalysisSlot>()), takeAudio_(std::move(takeAudio)), whisper_(whisper),
      analyzerOpener_(std::move(analyzerOpener)) {}

// stopAnalyzer() leaves analysis_ set, so an analysis that was already stopped is cancelled a
// second time here.
OnDeviceStreamingTranscriber::~OnDeviceStreamingTranscriber() {
  if (analysis_)
    analysis_->cancel();
}

// Starting and connecting

void OnDeviceStreamingTranscriber::start(std::vector<std::string> keywords, Done done) {
  // A second start() joins the first connect and its keywords are ignored. Once the outcome is
  // known it is repeated at once, so a failed connect is not tried again.
  if (connectTask_) {
    if (connectOutcome_)
      return done(*connectOutcome_);
    connectWaiters_.push_back(std::move(done));
    return;
  }
  connectTask_ = Cancellable{};
  // Queued before connect(), which can finish before it returns; connected() answers just the
  // waiters it finds in the list.
  connectWaiters_.push_back(std::move(done));
  connect(std::move(keywords));
}

bool OnDeviceStreamingTranscriber::stopCheckFails() const {
  return isCancelled_ || analyzerStopped_ || (connectTask_ && connectTask_->isCancelled());
}

Outcome<std::monostate>
OnDeviceStreamingTranscriber::connectChecks(const std::vector<std::string>& keywords) {
  // This test comes first because the calls below dereference whisper_. Without a ready Whisper
  // the analyser isn't opened at all, since the final text depends on Whisper.
  if (!whisper_ || !whisper_->isReady())
    return failed(WhisperFinalPassError::notReady);
  if (!whisper_->supportsLanguage(whisper_->whisperLanguage(languageCode_)))
    return failed(WhisperFinalPassError::language);
  // Read before the warm-up is asked for, so it describes Whisper as key-down found it. The wall
  // clock can be set back: a pass that ended at 10:00:05 seen at 10:00:00 would give -5, which is
  // stored as 0.
  if (auto last = whisper_->warmth().lastPassEndedAt())
    whisperIdleAtKeydown_ = std::max(0.0, toSeconds(env_.clock->wallNow() - *last));
  warmedAtKeydown_ = whisper_->warmUpOnKeyDown();
  (void)keywords;
  return Outcome<std::monostate>::success({});
}

void OnDeviceStreamingTranscriber::connect(std::vector<std::string> given) {
  auto checks = connectChecks(given);
  if (!checks.ok())
    return connected(checks);
  // A list given to updateKeywords() before start() wins over start()'s own, even when it is
  // empty, because value_or() looks at presence and not at content.
  std::vector<std::string> keywords = latestKeywords_.value_or(given);
  // With an opener, env_.analyzer is not used: analysis_ and slot_ stay empty, the keywords are
  // passed on unsanitized, and later keyword updates are just stored.
  if (analyzerOpener_) {
    std::weak_ptr<OnDeviceStreamingTranscriber> weak = weak_from_this();
    return analyzerOpener_(keywords, [weak](Outcome<std::monostate> opened) {
      auto self = weak.lock();
      if (!self)
        return;
      // An opening that succeeds after the take was stopped counts as cancelled; a failure keeps
      // its own reason.
      if (opened.ok() && self->stopCheckFails())
        opened = failed(OnDeviceStreamingError::cancelled);
      self->connected(opened);
    });
  }
  SpeechAnalyzer& analyzer = *env_.analyzer;
  if (!analyzer.isAvailable())
    return connected(failed(OnDeviceStreamingError::unavailable));
  auto locale = resolveLocale(analyzer, languageCode_, env_.currentLocale());
  if (!locale)
    return connected(failed(OnDeviceStreamingError::unsupportedLocale));
  SpeechAssetStatus status = analyzer.assetStatus(*locale);
  // A locale can be reported as merely supported although its model is listed as installed.
  // Reserving it and asking again settles that: if the second answer is installed, the connect
  // goes on, otherwise the switch below handles it.
  if (status == SpeechAssetStatus::supported) {
    auto installed = analyzer.installedLocales();
    bool listed = std::any_of(installed.begin(), installed.end(),
                              [&](const auto& l) { return l.identifier == locale->identifier; });
    if (listed) {
      analyzer.reserve(*locale);
      status = analyzer.assetStatus(*locale);
    }
  }
  switch (status) {
  case SpeechAssetStatus::unsupported:
    return connected(failed(OnDeviceStreamingError::unsupportedLocale));
  case SpeechAssetStatus::downloading:
    return connected(failed(OnDeviceStreamingError::modelDownloading));
  case SpeechAssetStatus::supported:
    // The install serves later takes. This one doesn't wait for it and fails with
    // modelNotInstalled right away.
    scheduleModelInstall(*locale, installDelaySeconds, env_);
    return connected(failed(OnDeviceStreamingError::modelNotInstalled));
  case SpeechAssetStatus::installed:
    break;
  }
  if (stopCheckFails())
    return connected(failed(OnDeviceStreamingError::cancelled));
  // This callback may call cancel() or finish() on the transcriber, which is why the stop check is
  // repeated after it.
  if (onEngineReady)
    onEngineReady();
  int rate = analyzer.sampleRate();
  if (rate <= 0)
    return connected(failed(OnDeviceStreamingError::noAudioFormat));
  if (stopCheckFails())
    return connected(failed(OnDeviceStreamingError::cancelled));
  SpeechAnalysisOptions options;
  options.locale = *locale;
  options.contextualStrings = sanitizedKeywords(keywords);
  std::weak_ptr<OnDeviceStreamingTranscriber> weak = weak_from_this();
  Executor* main = env_.main;
  // The collector: results come on the analyser's thread and are reported on the main one.
  auto analysis = analyzer.startLive(options, [weak, main](const SpeechAnalyzer::Event& event) {
    main->post([weak, event] {
      if (auto self = weak.lock())
        self->onAnalysisEvent(event);
    });
  });
  analysis_ = analysis;
  {
    // The slot has to be filled before setOutputFormat() below lets the held PCM go; the other way
    // round, the start of the take would meet an empty slot and be missing from the preview.
    std::lock_guard lock(slot_->mutex);
    slot_->analysis = analysis;
  }
  // If the take was stopped before analysis_ was set, stopAnalyzer() had nothing to cancel and
  // would return early on a second call, so the new analysis is cancelled here.
  if (stopCheckFails()) {
    analysis->cancel();
    return connected(failed(OnDeviceStreamingError::cancelled));
  }
  // Releases the PCM held so far.
  feed_->setOutputFormat(rate);
  connected(Outcome<std::monostate>::success({}));
}

// The outcome is stored and the waiters are moved out before they are called, so a waiter that
// calls start() again gets its answer at once and doesn't change the list being walked. finish()
// doesn't look at this outcome: it runs the Whisper pass even after a failed connect.
void OnDeviceStreamingTranscriber::connected(Outcome<std::monostate> outcome) {
  connectOutcome_ = outcome;
  auto waiters = std::move(connectWaiters_);
  connectWaiters_.clear();
  for (auto& waiter : waiters)
    waiter(outcome);
}

// Results, keywords and audio

void OnDeviceStreamingTranscriber::onAnalysisEvent(const SpeechAnalyzer::Event& event) {
  // Events posted before a stop can still arrive after it; they must not change the preview any
  // more.
  if (analyzerStopped_ || isCancelled_)
    return;
  if (event.result) {
    const std::string& text = event.result->formattedString;
    std::string shown;
    // A final result is added to committed_ for good, while an unfinished one is shown after it
    // and replaced by the next. With "Hello" final, then " wor" and " world" unfinished, the
    // preview reads "Hello", "Hello wor", "Hello world". No separator is added, so spaces must
    // come with the results.
    if (event.result->isFinal) {
      committed_ += text;
      shown = committed_;
    } else {
      shown = committed_ + text;
    }
    if (onPartial)
      onPartial(shown);
  }
  // Handled after the result, so text that comes with the failing event is still shown. An end
  // without an error is not a failure.
  if (event.ended && event.error)
    analyzerFailed(event.error);
}

void OnDeviceStreamingTranscriber::updateKeywords(std::vector<std::string> keywords) {
  // Kept raw and sanitized on the way to the analyser; connect() picks the list up if there is no
  // analysis yet.
  latestKeywords_ = keywords;
  if (analysis_)
    analysis_->setContextualStrings(sanitizedKeywords(keywords));
}

void OnDeviceStreamingTranscriber::append(std::string_view pcm) {
  // A true answer is handled as the buffer overflowing. append() may run off the main executor, so
  // the flags are read in the posted task and not here.
  if (takeAudio_->append(pcm)) {
    std::weak_ptr<OnDeviceStreamingTranscriber> weak = weak_from_this();
    env_.main->post([weak] {
      auto self = weak.lock();
      if (!self || self->isFlushing_ || self->isCancelled_)
        return;
      // Doesn't go through analyzerFailed(), which returns early once the analyser is stopped: a
      // take that Whisper was carrying alone would then overflow without a word to onFailure.
      self->stopAnalyzer();
      if (self->onFailure)
        self->onFailure(std::make_exception_ptr(WhisperFinalPassError::overflow));
    });
  }
  feed_->append(pcm);
}

// Losing the analyser

bool OnDeviceStreamingTranscriber::whisperCanCarry() const {
  // Asked afresh when the analyser fails, because readiness and the state of the buffer can have
  // changed since connectChecks(). An overflowed buffer no longer holds the whole take, so Whisper
  // can't stand in.
  return whisper_ && whisper_->isReady() &&
         whisper_->supportsLanguage(whisper_->whisperLanguage(languageCode_)) &&
         !takeAudio_->overflowed();
}

void OnDeviceStreamingTranscriber::analyzerFailed(std::exception_ptr error) {
  if (isFlushing_ || isCancelled_ || analyzerStopped_)
    return;
  bool carry = whisperCanCarry();
  stopAnalyzer();
  // When Whisper carries on, onFailure isn't called: the preview stops growing, audio keeps
  // filling takeAudio_, and finish() works as usual.
  if (carry) {
    analyzerLostWithWhisperCarrying_ = true;
    Log::line("OnDevice",
              "analyzer stopped mid-take (" + failureTag(error) + "), Whisper carries the take");
  } else if (onFailure) {
    onFailure(error);
  }
}

void OnDeviceStreamingTranscriber::stopAnalyzer() {
  if (analyzerStopped_)
    return;
  // Set before anything else, so a call that comes back in from the steps below returns at once.
  analyzerStopped_ = true;
  feed_->finish();
  {
    // Emptying the slot waits for an append() in progress. Whatever the feed still yields
    // afterwards finds no analysis, so none of it reaches the cancelled one.
    std::lock_guard lock(slot_->mutex);
    slot_->analysis.reset();
  }
  if (analysis_)
    analysis_->cancel();
}

// Finishing and cancelling

std::function<void()>
OnDeviceStreamingTranscriber::finish(std::function<void(Outcome<std::string>)> done) {
  // In this case and the next, done is called before finish() returns and the returned function is
  // empty, so a caller must test it before calling it.
  if (isCancelled_) {
    done(Outcome<std::string>::failure(OnDeviceStreamingError::cancelled));
    return {};
  }
  isFlushing_ = true;
  // connectTask_ is set by start() and never reset, so its absence means the take was never
  // started.
  if (!connectTask_) {
    clearCallbacks();
    done(Outcome<std::string>::failure(StreamingTranscriberError{}));
    return {};
  }
  // An opener that hasn't answered yet will now have its success turned into cancelled.
  connectTask_->cancel();
  stopAnalyzer();
  // 3 s plus 5 % of the take at 24,000 16-bit samples a second.
  double seconds = double(takeAudio_->byteCount()) / 2.0 / 24000.0;
  std::weak_ptr<OnDeviceStreamingTranscriber> weak = weak_from_this();
  // A take of 60 s is 2,880,000 bytes, or 1,440,000 samples, which gives the pass 3 + 0.05 * 60 =
  // 6 s. The callback holds the transcriber weakly because the transcriber owns the pass.
  pass_ =
      WhisperFinalPass::run(whisper_, *takeAudio_, languageCode_, 3.0 + 0.05 * seconds, *env_.main,
                            *env_.clock, [weak, done](Outcome<WhisperFinalPass::Result> result) {
                              auto self = weak.lock();
                              // done gets its answer even when the transcriber is gone. A failed
                              // pass is reported through done alone, not through onFailure.
                              if (!result.ok()) {
                                if (self)
                                  self->clearCallbacks();
                                return done(Outcome<std::string>::failure(result.error()));
                              }
                              if (self) {
                                // Stored before done is called, so that engineTrace() already has
                                // the time if done asks for it.
                                self->whisperMilliseconds_ = result.value().elapsedMilliseconds;
                                if (self->onFinal)
                                  self->onFinal(result.value().text);
                                self->clearCallbacks();
                              }
                              done(Outcome<std::string>::success(result.value().text));
                            });
  // The returned function shares ownership of the pass, so it can still cancel it after the
  // transcriber is gone.
  auto pass = pass_;
  return [pass] { pass->cancel(); };
}

void OnDeviceStreamingTranscriber::cancel() {
  if (isCancelled_)
    return;
  // Never set back: a cancelled transcriber can't be used for another take. It is set first so
  // that re-entrant calls and tasks already posted see it.
  isCancelled_ = true;
  if (connectTask_)
    connectTask_->cancel();
  stopAnalyzer();
  // The pass was given takeAudio_, so it is cancelled before that buffer is reset.
  if (pass_)
    pass_->cancel();
  takeAudio_->reset();
  clearCallbacks();
}

void OnDeviceStreamingTranscriber::clearCallbacks() {
  onPartial = nullptr;
  onFinal = nullptr;
  onFailure = nullptr;
  onEngineReady = nullptr;
  onFirstFrame = nullptr;
}

// Read from the feed and not from the Whisper buffer, which cancel() resets.
CapturedAudio OnDeviceStreamingTranscriber::capturedAudio() const {
  return CapturedAudio{feed_->capturedBytes(), feed_->inputSampleRate()};
}

std::string OnDeviceStreamingTranscriber::engineTrace() const {
  // After a successful pass of 412 ms and an idle time of 37.9 s, the trace has whisper_ms=412 and
  // whisper_idle=37s, the fraction being cut off. The warm-up is mentioned only when an idle time
  // is known.
  std::string trace = "engine=analyzer+whisper";
  if (whisperMilliseconds_)
    trace += " whisper_ms=" + std::to_string(*whisperMilliseconds_);
  trace += " model=" + (whisper_ ? whisper_->modelVariant() : std::string("none"));
  if (whisperIdleAtKeydown_)
    trace += " whisper_idle=" + std::to_string(int64_t(*whisperIdleAtKeydown_)) +
             "s warmup=" + (warmedAtKeydown_ ? "yes" : "no");
  return trace;
}

// Pure helpers

std::string OnDeviceStreamingTranscriber::failureTag(const std::exception_ptr& error) {
  // The type inside an exception_ptr can be reached only by rethrowing it. The pointer must not be
  // null, which is undefined for rethrow_exception.
  try {
    std::rethrow_exception(error);
  } catch (const OnDeviceStreamingError& e) {
    return std::string(rawValue(e));
  } catch (const WhisperFinalPassError& e) {
    return std::string(rawValue(e));
  } catch (const StreamingTranscriberError&) {
    return "empty";
  } catch (const RaceCancelled&) {
    return "cancelled";
  } catch (const SpeechAnalysisCancelled&) {
    return "cancelled";
  } catch (const WhisperRecognizerError& e) {
    return e.code == WhisperRecognizerError::Code::cancelled ? "cancelled" : "engine";
  } catch (...) {
    return "engine";
  }
}

std::vector<std::string>
OnDeviceStreamingTranscriber::sanitizedKeywords(const std::vector<std::string>& keywords) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (std::string entry : keywords) {
    // The limit counts the entries kept; dropped ones don't use it up.
    if (out.size() >= 100)
      break;
    std::replace(entry.begin(), entry.end(), '\r', ' ');
    std::replace(entry.begin(), entry.end(), '\n', ' ');
    // Trimmed after the line breaks became spaces, so "Ada\n" ends up as "Ada".
    entry = std::string(TextTrim::whitespace(entry));
    // Repeats are judged on the whole entry, before the cut to 50 characters. The first spelling
    // stays: of "Ada" and " ada", "Ada" is kept.
    if (entry.empty() || !seen.insert(lowered(entry)).second)
      continue;
    out.push_back(std::string(Graphemes::prefix(entry, 50)));
  }
  return out;
}

std::optional<SpeechLocale>
OnDeviceStreamingTranscriber::resolveLocale(const SpeechAnalyzer& analyzer,
                                            const std::optional<std::string>& languageCode,
                                            const SpeechLocale& current) {
  std::string code =
      languageCode && !languageCode->empty() ? *languageCode : current.languageCode();
  // "C" and "POSIX" are the names of the plain system locale and not languages.
  if (code.empty() || code == "c" || code == "posix")
    code = "en";
  std::vector<SpeechLocale> candidates;
  // For "de" with the current region CH, "de_CH" is tried first, then "de".
  if (auto region = current.regionCode())
    candidates.push_back({code + "_" + *region});
  candidates.push_back({code});
  for (const auto& candidate : candidates) {
    auto answer = analyzer.supportedLocale(candidate);
    // The analyser may answer with another locale than the one asked for. A different region is
    // fine, a different language is not: "de_DE" is accepted for "de_CH", "en_US" is not.
    if (answer && answer->languageCode() == candidate.languageCode())
      return answer;
  }
  return std::nullopt;
}

void OnDeviceStreamingTranscriber::scheduleModelInstall(const SpeechLocale& locale, double delay,
                                                        Environment env) {
  // The locale stays in the set after a successful install too, which is what limits it to one per
  // process; failedWith takes it out again.
  if (!scheduledInstalls().insert(locale.identifier).second)
    return;
  // The task outlives the take that asked for it, so it holds no transcriber. The analyser and the
  // main executor must still exist when the delay is over and when the download ends.
  SpeechAnalyzer* analyzer = env.analyzer;
  Executor* main = env.main;
  env.background->postAfter(seconds(delay), [analyzer, main, locale] {
    auto failedWith = [main, locale](const std::string& reason) {
      Log::line("OnDevice", "model install did not complete: " + reason);
      // The set belongs to the main executor and this code runs on others, so the removal is
      // posted there.
      main->post([locale] { scheduledInstalls().erase(locale.identifier); });
    };
    try {
      analyzer->reserve(locale);
    } catch (const std::exception& e) {
      return failedWith(e.what());
    }
    // The model may have been installed during the delay, so the status is asked again before a
    // download is requested.
    if (analyzer->assetStatus(locale) == SpeechAssetStatus::installed)
      return;
    auto request = analyzer->installationRequest(locale);
    if (!request)
      return;
    request->downloadAndInstall([failedWith](std::exception_ptr error) {
      if (!error)
        return;
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        failedWith(e.what());
      } catch (...) {
        failedWith("unknown error");
      }
    });
  });
}

void OnDeviceStreamingTranscriber::forgetScheduledInstalls() {
  scheduledInstalls().clear();
}

} // namespace orv

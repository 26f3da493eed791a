/*
 * Turns the recogniser's transcriptions into analysis events, for a whole file or for live audio.
 * A file is one job on the worker, which sends its results and then an ended event. Live audio
 * gathers in a window: append() and finish() call decodeIfDue(), which posts at most one decode at
 * a time, and a finished decode calls it again to pick up audio that came meanwhile. Both paths
 * transcribe as WhisperUser::analyser, so they share one decoding state and wait for each other
 * there. Failures reach the handler inside the ended event.
 */
#include "platform/whisper/WhisperSpeechAnalyzer.h"

#include "platform/whisper/WhisperAudioFile.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace orv {
namespace {

using Event = SpeechAnalyzer::Event;

// The closing event of an analysis: no result, the end flag set, and a null error when it ended
// normally.
Event ended(std::exception_ptr error) {
  return Event{std::nullopt, true, std::move(error)};
}

// The recogniser's cancellation as the analyser's.
std::exception_ptr analysisError(std::exception_ptr error) {
  // An exception_ptr can be examined only by rethrowing it. Whatever is not a cancelled recogniser
  // error, SpeechAnalysisCancelled included, comes back unchanged.
  try {
    std::rethrow_exception(error);
  } catch (const WhisperRecognizerError& e) {
    if (e.code == WhisperRecognizerError::Code::cancelled)
      return std::make_exception_ptr(SpeechAnalysisCancelled{});
  } catch (...) {
  }
  return error;
}

std::string joined(const std::vector<WhisperResult>& results) {
  std::string text;
  for (const auto& r : results)
    text += r.text;
  size_t first = text.find_first_not_of(" \t\n\r");
  // Text of nothing but whitespace becomes empty, which decode() takes as nothing to report.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

// The caller's handle on a file job. The job holds no reference to it, just its own copies of what
// it needs.
class FileAnalysis final : public SpeechAnalysis {
public:
  void cancel() override { cancel_.cancel(); }
  Cancellable cancel_;
};

// A live analysis: audio in, window decodes one at a time on the worker. Every member is
// guarded by `mutex_`; the handler runs outside it, on the worker (or the caller's thread for
// a cancellation).
class LiveAnalysis final : public LiveSpeechAnalysis,
                           public std::enable_shared_from_this<LiveAnalysis> {
public:
  LiveAnalysis(std::shared_ptr<WhisperRecognizer> model, WhisperSpeechAnalyzer::Decoding decoding,
               SpeechAnalysisOptions options, SpeechAnalyzer::Handler handler, Executor& worker,
               WhisperSpeechAnalyzer::Parameters parameters)
      : model_(std::move(model)), decoding_(std::move(decoding)), options_(std::move(options)),
        handler_(std::move(handler)), worker_(worker), parameters_(parameters) {}

  void append(std::vector<float> samples) override {
    std::unique_lock lock(mutex_);
    if (finishing_ || over_)
      return;
    window_.insert(window_.end(), samples.begin(), samples.end());
    fresh_ += samples.size();
    decodeIfDue(lock);
  }
  void setContextualStrings(std::vector<std::string> hints) override {
    std::lock_guard lock(mutex_);
    options_.contextualStrings = std::move(hints);
  }
  void finish() override {
    std::unique_lock lock(mutex_);
    if (finishing_ || over_)
      return;
    finishing_ = true;
    decodeIfDue(lock);
  }
  void cancel() override {
    std::unique_lock lock(mutex_);
    if (over_)
      return;
    // Set under the lock before the handler runs, so a decode still on the worker finds it and
    // sends no second ended event.
    over_ = true;
    cancel_.cancel();
    lock.unlock();
    handler_(ended(std::make_exception_ptr(SpeechAnalysisCancelled{})));
  }

private:
  size_t rate() const { return 16000; }
  size_t windowSamples() const { return size_t(parameters_.windowSeconds * double(rate())); }

  // Starts a decode when none runs and enough new audio came (or the analysis is finishing).
  void decodeIfDue(std::unique_lock<std::mutex>& lock) {
    // Entered and left with the lock held, though it is released around the ended handler.
    // Returning while busy loses nothing, because the running decode calls here again when it is
    // done.
    if (busy_ || over_)
      return;
    // With the default parameters a decode is due after 0.5 x 16,000 = 8,000 fresh samples, or
    // once 160,000 are waiting; the second case keeps a backlog moving when little new audio
    // comes.
    bool due = fresh_ >= size_t(parameters_.updateSeconds * double(rate())) ||
               window_.size() >= windowSamples();
    // A finishing analysis ends here, once the decodes have emptied the window; a backlog longer
    // than one window takes several rounds.
    if (finishing_ && window_.empty()) {
      over_ = true;
      lock.unlock();
      handler_(ended(nullptr));
      lock.lock();
      return;
    }
    if (!due && !finishing_)
      return;
    busy_ = true;
    fresh_ = 0;
    size_t take = std::min(window_.size(), windowSamples());
    std::vector<float> samples(window_.begin(), window_.begin() + long(take));
    // Built anew for each decode, so hints given to setContextualStrings() count from the next
    // decode on.
    WhisperDecodingOptions options =
        decoding_(*model_, options_.locale.languageCode(), options_.contextualStrings);
    // Fixed when the decode is posted. If finish() comes while it runs, its result may stay
    // volatile, and another decode with this flag set then covers what is left.
    bool last = finishing_;
    // Keeps the analysis alive until the job has run, even if the caller drops its handle.
    auto self = shared_from_this();
    worker_.post([self, samples = std::move(samples), options, last]() mutable {
      self->decode(std::move(samples), options, last);
    });
  }

  bool endsInSilence(const std::vector<float>& samples) const {
    size_t tail = size_t(parameters_.silenceSeconds * double(rate()));
    // A window shorter than the tail (4,800 samples at 0.3 seconds) is not judged silent, and a
    // tail of zero turns the check off and avoids dividing by zero.
    if (samples.size() < tail || tail == 0)
      return false;
    double sum = 0;
    for (size_t i = samples.size() - tail; i < samples.size(); ++i)
      sum += double(samples[i]) * double(samples[i]);
    return std::sqrt(sum / double(tail)) < double(parameters_.silenceLevel);
  }

  void decode(std::vector<float> samples, const WhisperDecodingOptions& options, bool last) {
    std::string text;
    std::exception_ptr error;
    // Runs without the lock, so append() and cancel() need not wait for the transcription.
    try {
      text = joined(model_->transcribe(WhisperUser::analyser, samples, options, cancel_));
    } catch (...) {
      error = analysisError(std::current_exception());
    }
    std::unique_lock lock(mutex_);
    busy_ = false;
    if (over_)
      return;
    if (error) {
      over_ = true;
      lock.unlock();
      handler_(ended(error));
      return;
    }
    bool isFinal = last || samples.size() >= windowSamples() || endsInSilence(samples);
    // Only this line shrinks the window and append() adds at its back, so the first samples are
    // still the ones just decoded. After a volatile result they stay, and the next decode covers
    // them again together with newer audio.
    if (isFinal)
      window_.erase(window_.begin(), window_.begin() + long(samples.size()));
    lock.unlock();
    // The handler is called with the mutex free, so it may call back into the analysis. A final
    // stretch without text leaves the window with no event.
    if (!text.empty()) {
      SpeechRecognitionResult result;
      result.formattedString = text;
      result.isFinal = isFinal;
      handler_(Event{result, false, nullptr});
    }
    lock.lock();
    decodeIfDue(lock);
  }

  std::shared_ptr<WhisperRecognizer> model_;
  WhisperSpeechAnalyzer::Decoding decoding_;
  SpeechAnalysisOptions options_;
  SpeechAnalyzer::Handler handler_;
  // Held by reference: the executor must outlive the analysis.
  Executor& worker_;
  WhisperSpeechAnalyzer::Parameters parameters_;
  std::mutex mutex_;
  std::vector<float> window_; // audio not yet made final
  size_t fresh_ = 0;          // samples come since the last decode began
  bool busy_ = false;         // a decode runs on the worker
  bool finishing_ = false;
  bool over_ = false;
  Cancellable cancel_;
};

} // namespace

WhisperSpeechAnalyzer::WhisperSpeechAnalyzer(ModelSource model, Decoding decoding, Executor& worker,
                                             Parameters parameters)
    : model_(std::move(model)), decoding_(std::move(decoding)), worker_(worker),
      parameters_(parameters) {}

std::vector<SpeechWord> WhisperSpeechAnalyzer::words(const WhisperResult& result) {
  std::vector<SpeechWord> words;
  for (const auto& token : result.tokens) {
    if (token.text.empty())
      continue;
    // The tokens " Hel", "lo", " you" give "Hello" and " you": a later word keeps its space, and a
    // word runs from the start of its first token to the end of its last.
    if (words.empty() || token.text.front() == ' ') {
      // The first word carries no leading space.
      std::string text = token.text;
      // A token of spaces alone finds no other character; the minimum then erases all of it, and
      // the next token is still treated as the first word.
      if (words.empty())
        text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
      if (text.empty())
        continue;
      words.push_back(SpeechWord{token.start, token.end, text});
    } else {
      words.back().text += token.text;
      words.back().end = token.end;
    }
  }
  return words;
}

std::optional<SpeechLocale>
WhisperSpeechAnalyzer::supportedLocale(const SpeechLocale& locale) const {
  if (assetStatus(locale) != SpeechAssetStatus::installed)
    return std::nullopt;
  return locale;
}

SpeechAssetStatus WhisperSpeechAnalyzer::assetStatus(const SpeechLocale& locale) const {
  // The local pointer keeps the model alive while its language list is searched.
  auto model = model_();
  if (!model)
    return SpeechAssetStatus::unsupported;
  const auto& languages = model->supportedLanguages();
  bool known =
      std::find(languages.begin(), languages.end(), locale.languageCode()) != languages.end();
  return known ? SpeechAssetStatus::installed : SpeechAssetStatus::unsupported;
}

std::shared_ptr<SpeechAnalysis>
WhisperSpeechAnalyzer::analyzeFile(const std::filesystem::path& file,
                                   const SpeechAnalysisOptions& options, Handler handler) {
  auto analysis = std::make_shared<FileAnalysis>();
  analysis->cancel_ = options.cancel;
  auto model = model_();
  if (!model) {
    // Without a model the handler runs on the caller's thread, before this method has returned the
    // handle.
    handler(ended(std::make_exception_ptr(SpeechAnalyzerUnavailable{})));
    return analysis;
  }
  WhisperDecodingOptions decoding =
      decoding_(*model, options.locale.languageCode(), options.contextualStrings);
  // Token times stay zero unless asked for, and words() takes its times from them.
  decoding.wordTimestamps = options.wordTimes;
  Cancellable cancel = analysis->cancel_;
  worker_.post([model, file, decoding, cancel, handler] {
    std::vector<WhisperResult> results;
    try {
      // A job cancelled while still queued ends before the audio file is read.
      if (cancel.isCancelled())
        throw SpeechAnalysisCancelled{};
      // Loading inside the try block turns an unreadable file into an ended event instead of an
      // exception on the worker.
      results =
          model->transcribe(WhisperUser::analyser, WhisperAudioFile::load(file), decoding, cancel);
    } catch (...) {
      handler(ended(analysisError(std::current_exception())));
      return;
    }
    for (const auto& r : results) {
      SpeechRecognitionResult result;
      result.formattedString = r.text;
      result.words = words(r);
      result.isFinal = true;
      handler(Event{result, false, nullptr});
    }
    handler(ended(nullptr));
  });
  return analysis;
}

std::shared_ptr<LiveSpeechAnalysis>
WhisperSpeechAnalyzer::startLive(const SpeechAnalysisOptions& options, Handler handler) {
  auto model = model_();
  if (!model) {
    return UnavailableSpeechAnalyzer::shared().startLive(options, std::move(handler));
  }
  // Must be owned by a shared_ptr, since decodeIfDue() calls shared_from_this().
  return std::make_shared<LiveAnalysis>(std::move(model), decoding_, options, std::move(handler),
                                        worker_, parameters_);
}

} // namespace orv

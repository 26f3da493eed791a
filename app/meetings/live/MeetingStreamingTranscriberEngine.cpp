/*
 * Connects the audio feed to a live speech analysis and turns its results into transcript
 * segments. Audio goes from append through the feed to the analysis; events come back to the
 * Collector, which revises or closes the open segment and yields it. Segment times come from the
 * count of frames fed, so they tell how much audio had gone in when a result came. finish closes
 * the feed, then the analysis, then waits for its end event, in that order, so that the last
 * results reach the updates before they end.
 */
#include "app/meetings/live/MeetingStreamingTranscriberEngine.h"

#include <atomic>
#include <cmath>
#include <sstream>

namespace orv {
// fedFrames and finishing are atomic because they are used without the mutex, which guards the
// segment state declared after it.
struct MeetingStreamingTranscriberEngine::Collector {
  MeetingTrack track;
  std::shared_ptr<MeetingTranscriptUpdateStream> continuation;
  std::shared_ptr<MeetingStreamingTranscriberStatus> status;
  std::atomic<int64_t> fedFrames{0};
  double rate = 16000;
  std::atomic<bool> finishing{false};

  std::mutex mutex;
  int64_t nextNumber = 1;
  std::optional<std::string> openID;
  int64_t revision = 0;
  int64_t openStartMs = 0;
  std::string lastText;
  bool ended = false;
  std::promise<void> done;

  // With 40000 frames fed at 16000 Hz this gives 2500 ms.
  int64_t fedMs() const { return int64_t(std::llround(double(fedFrames.load()) * 1000.0 / rate)); }

  void handle(const SpeechAnalyzer::Event& event) {
    if (event.result)
      take(*event.result);
    if (!event.ended)
      return;
    if (event.error && !isCancellation(event.error))
      status->record(MeetingLiveError::helper(finishing ? "Could not finalise the live transcript."
                                                        : "Live transcription stopped."),
                     track);
    std::lock_guard guard(mutex);
    // Setting a promise twice throws, so a second end event must not reach it.
    if (!ended) {
      ended = true;
      done.set_value();
    }
  }

  static bool isCancellation(const std::exception_ptr& error) {
    try {
      // Rethrowing is the way to learn the type inside an exception_ptr.
      std::rethrow_exception(error);
    } catch (const SpeechAnalysisCancelled&) {
      return true;
    } catch (...) {
      return false;
    }
  }

  void take(const SpeechRecognitionResult& result) {
    std::string text = result.formattedString;
    while (!text.empty() && text.front() == ' ')
      text.erase(text.begin());
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    MeetingTranscriptSegment segment;
    {
      std::lock_guard guard(mutex);
      // A final result with unchanged text still goes through, because it has to close the open
      // segment.
      if (text.empty() || (!result.isFinal && openID && text == lastText))
        return; // nothing changed
      if (!openID) {
        openID = std::string(track == MeetingTrack::microphone ? "mic-" : "sys-") +
                 std::to_string(nextNumber++);
        revision = 0;
      }
      segment.id = *openID;
      segment.track = track;
      segment.startMs = openStartMs;
      segment.endMs = std::max(openStartMs, fedMs());
      segment.text = text;
      segment.words = spreadWords(text, segment.startMs, segment.endMs);
      segment.isFinal = result.isFinal;
      segment.revision = ++revision;
      lastText = text;
      if (result.isFinal) {
        openID.reset();
        // The next segment begins where this one ends: closed at 2500 ms, its successor starts at
        // 2500 even if speech resumes later.
        openStartMs = segment.endMs;
        lastText.clear();
      }
    }
    // Yielded after the mutex is released, so the stream's work does not hold up the collector.
    continuation->yield({std::move(segment)});
  }
};

MeetingStreamingTranscriberEngine::MeetingStreamingTranscriberEngine(
    MeetingTrack track, SpeechLocale locale, std::vector<std::string> contextualStrings,
    std::shared_ptr<MeetingTranscriptUpdateStream> continuation,
    std::shared_ptr<MeetingStreamingTranscriberStatus> status, SpeechAnalyzer& analyzer)
    : track_(track), locale_(std::move(locale)), contextualStrings_(std::move(contextualStrings)),
      continuation_(std::move(continuation)), status_(std::move(status)), analyzer_(analyzer) {}

MeetingStreamingTranscriberEngine::~MeetingStreamingTranscriberEngine() {
  if (feed_)
    feed_->abandon();
  // Without an end event the analysis may still be running, so it is cancelled; the zero wait only
  // polls.
  if (analysis_ && collected_.valid() &&
      collected_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    analysis_->cancel();
}

void MeetingStreamingTranscriberEngine::start() {
  if (feed_)
    return;
  if (!analyzer_.isAvailable())
    throw MeetingLiveError::helper("On-device transcription is not available.");
  collector_ = std::make_shared<Collector>();
  collector_->track = track_;
  collector_->continuation = continuation_;
  collector_->status = status_;
  collector_->rate = double(analyzer_.sampleRate());
  collected_ = collector_->done.get_future().share();
  // Weak, so that an event arriving after the engine is gone finds no collector and is dropped.
  std::weak_ptr<Collector> collector = collector_;
  SpeechAnalysisOptions options{locale_, contextualStrings_, false, {}};
  analysis_ = analyzer_.startLive(options, [collector](const SpeechAnalyzer::Event& event) {
    if (auto c = collector.lock())
      c->handle(event);
  });
  if (!analysis_)
    throw MeetingLiveError::helper("On-device transcription is not available.");
  std::weak_ptr<LiveSpeechAnalysis> analysis = analysis_;
  auto track = track_;
  auto status = status_;
  feed_ = MeetingStreamingTranscriberFeed::create(
      track_,
      [analysis, collector](std::vector<float> samples, double) {
        auto a = analysis.lock();
        // Refusing the samples makes the feed fail and report it.
        if (!a)
          return false;
        // Counted before the samples are handed over, so a result they bring about is timed with
        // them included.
        if (auto c = collector.lock())
          c->fedFrames += int64_t(samples.size());
        a->append(std::move(samples));
        return true;
      },
      nullptr, [status, track](const MeetingLiveError& error) { status->record(error, track); });
  // The feed holds its chunks back until this rate is set.
  feed_->setOutputRate(double(analyzer_.sampleRate()));
}

void MeetingStreamingTranscriberEngine::append(const MeetingAudioChunk& chunk) {
  if (feed_)
    feed_->append(chunk);
}

void MeetingStreamingTranscriberEngine::finish() {
  if (feed_)
    feed_->close();
  if (analysis_) {
    // Set before the analysis is finished, so that an error from here on is worded as a failure to
    // finalise.
    collector_->finishing = true;
    analysis_->finish();
    collected_.wait();
    // With the analysis dropped, a second finish skips this block.
    analysis_.reset();
  }
  continuation_->finish();
}

std::vector<MeetingWord> MeetingStreamingTranscriberEngine::spreadWords(const std::string& text,
                                                                        int64_t startMs,
                                                                        int64_t endMs) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    parts.push_back(word);
  std::vector<MeetingWord> words;
  if (parts.empty())
    return words;
  // Three words over 0 to 1000 ms get 0 to 333, 333 to 667 and 667 to 1000. A word's end and the
  // next one's start round the same product, so no gap opens between them.
  double span = double(std::max<int64_t>(endMs - startMs, 0)) / double(parts.size());
  for (size_t i = 0; i < parts.size(); ++i)
    words.push_back({parts[i], startMs + int64_t(std::llround(span * double(i))),
                     startMs + int64_t(std::llround(span * double(i + 1)))});
  return words;
}

} // namespace orv

/*
 * Transcribes the two tracks of each capture window under a deadline and joins the results when
 * the meeting ends. windowReady fills heard_ with segments on the meeting timeline; finish waits
 * for open windows, retries those missing a track and has outcome stitch each side. beginMeeting
 * raises generation_, and work that finds its own number outdated leaves heard_ alone. The state
 * is not locked, so calls and completions must all arrive on the main executor.
 */
#include "app/meetings/transcription/MeetingWindowTranscriber.h"

#include "app/meetings/transcription/MeetingSegmentStitching.h"
#include "base/Log.h"

#include <algorithm>

namespace orv {

namespace {

// Checked only between windows, so one begun at 9 seconds may still run on until its tracks finish
// or miss their deadlines.
constexpr double retryBudgetSeconds = 10.0;

void logWindowLine(const std::string& message) {
  Log::line("MeetingWindow", message);
}

// The error code overload does not throw for a file that cannot be removed, and one already gone
// is no error, so removing a file twice does no harm.
void removeQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

// With an offset of 60, a segment at 2 to 5 becomes 62 to 65. Apply it once to each result.
MeetingWindowTranscriber::Segments shifted(MeetingWindowTranscriber::Segments segments,
                                           double offset) {
  for (MeetingSegment& s : segments) {
    s.start += offset;
    s.end += offset;
  }
  return segments;
}

// The map is ordered by index, while stitching and the list of failed starts go by time. Windows
// with equal offsets stay in index order.
std::vector<MeetingWindowTranscriber::HeardWindow>
byStartOffset(const std::map<int, MeetingWindowTranscriber::HeardWindow>& heard) {
  std::vector<MeetingWindowTranscriber::HeardWindow> windows;
  for (const auto& [index, window] : heard)
    windows.push_back(window);
  std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
    return a.window.startOffset < b.window.startOffset;
  });
  return windows;
}

} // namespace

// One walk over the failed windows, kept alive by the callbacks that share it. The candidates are
// copies from the start of the pass, so they show what was missing then, while heard_ has the
// current results.
struct MeetingWindowTranscriber::RetryPass {
  int generation = 0;
  std::vector<HeardWindow> candidates;
  TimePoint began;
  size_t position = 0;
  std::function<void()> done;
};

MeetingWindowTranscriber::MeetingWindowTranscriber(Environment environment)
    : env_(std::move(environment)) {}

void MeetingWindowTranscriber::beginMeeting() {
  // Raised before the cancels below, so completions they set off already find their generation
  // outdated.
  ++generation_;
  // Taken out before cancelling, because a completion may call transcribeTrack, which changes
  // races_ and would disturb the loop.
  auto races = std::move(races_);
  races_.clear();
  work_.clear();
  heard_.clear();
  retriedWindows_.clear();
  startedWindows_ = heardTracks_ = timedOutTracks_ = 0;
  for (auto& race : races)
    race->cancel();
}

void MeetingWindowTranscriber::transcribeTrack(const std::filesystem::path& file,
                                               Completion<Segments> done) {
  const int g = generation_;
  // Settled races are swept out on each new call, so the list does not grow through a long
  // meeting.
  std::erase_if(races_, [](const auto& race) { return race->outcome().has_value(); });
  // Does the counting before passing the outcome on. A success from an earlier meeting is still
  // delivered but not counted, and a late failure other than a missed deadline arrives as
  // RaceCancelled.
  auto settled = [this, file, g, done = std::move(done)](Outcome<Segments> outcome) {
    if (outcome.ok()) {
      if (outcome.value().empty() && env_.trackHasAudio && env_.trackHasAudio(file))
        logWindowLine("heard nothing in a track with sound");
      if (generation_ == g)
        ++heardTracks_;
      return done(std::move(outcome));
    }
    if (outcome.failedWith<DeadlineExceeded>()) {
      if (generation_ == g)
        ++timedOutTracks_;
      return done(Outcome<Segments>::failure(DeadlineExceeded{}));
    }
    if (outcome.failedWith<RaceCancelled>() || generation_ != g)
      return done(Outcome<Segments>::failure(RaceCancelled{}));
    done(std::move(outcome));
  };
  DeadlineOperation<Segments> transcription = [this, file](const auto& race, Cancellable cancel) {
    env_.onDevice->transcribe(file, cancel,
                              [race](Outcome<Segments> outcome) { race->settle(outcome); });
  };
  // Kept in the list so that beginMeeting can cancel it.
  races_.push_back(withDeadline<Segments>(*env_.main, seconds(env_.deadline),
                                          std::move(transcription), std::move(settled)));
}

void MeetingWindowTranscriber::windowReady(const Window& window) {
  ++startedWindows_;
  const int g = generation_;
  auto work = std::make_shared<WindowWork>();
  // Registered before any transcription starts, so a finish called meanwhile finds the window and
  // waits for it.
  work_[window.index] = work;
  auto finished = [this, window, g, work](std::optional<Segments> you,
                                          std::optional<Segments> them) {
    if (generation_ == g) {
      heard_[window.index] = HeardWindow{window, std::move(you), std::move(them)};
      // Transcribed tracks are done with; a failed one stays on disk for the retry.
      if (heard_[window.index].you)
        removeQuietly(window.micURL);
      if (heard_[window.index].them)
        removeQuietly(window.systemURL);
    }
    // Set after heard_ is filled and before the waiters run, since a waiter can go straight on to
    // the retries, which read heard_.
    work->done = true;
    for (auto& waiter : std::exchange(work->waiters, {}))
      waiter();
  };
  auto placed = [window](const Outcome<Segments>& outcome) -> std::optional<Segments> {
    if (!outcome.ok())
      return std::nullopt;
    return shifted(outcome.value(), window.startOffset);
  };
  // One track after the other, so a meeting never runs more than one decode at a time.
  transcribeTrack(window.micURL, [this, window, placed, finished](Outcome<Segments> mic) {
    transcribeTrack(window.systemURL,
                    [placed, finished, you = placed(mic)](Outcome<Segments> system) {
                      finished(you, placed(system));
                    });
  });
}

// All waiters share one counter, and the last to run calls done. With nothing pending no waiter
// would ever run, so done is called at once.
void MeetingWindowTranscriber::awaitWork(std::vector<std::shared_ptr<WindowWork>> pending,
                                         std::function<void()> done) {
  auto left = std::make_shared<size_t>(pending.size());
  if (*left == 0)
    return done();
  for (auto& work : pending)
    work->waiters.push_back([left, done] {
      if (--*left == 0)
        done();
    });
}

void MeetingWindowTranscriber::finish(std::function<void(WindowOutcome)> done) {
  std::vector<std::shared_ptr<WindowWork>> pending;
  for (auto& [index, work] : work_)
    if (!work->done)
      pending.push_back(work);
  // Retries must wait for open windows: these have no entry in heard_ yet and would be passed
  // over.
  awaitWork(std::move(pending), [this, done = std::move(done)] {
    work_.clear();
    retryFailedWindows([this, done] {
      // The summary begins with the tag that logWindowLine passes separately, so it is cut off
      // here.
      if (auto line = summaryLine())
        logWindowLine(line->substr(std::string_view("[MeetingWindow] ").size()));
      done(outcome());
    });
  });
}

WindowOutcome MeetingWindowTranscriber::outcome() const {
  WindowOutcome result;
  std::vector<MeetingSegmentStitching::WindowTrack> you, them;
  for (const HeardWindow& w : byStartOffset(heard_)) {
    // One absent track marks the window as failed, but both go on to the stitcher, so speech heard
    // on the other side is kept.
    if (!w.you || !w.them) {
      ++result.failedWindowCount;
      result.failedWindowStarts.push_back(w.window.startOffset);
    }
    you.emplace_back(w.window.startOffset, w.you);
    them.emplace_back(w.window.startOffset, w.them);
  }
  using MeetingSegmentStitching::dropRepeatedSegments;
  using MeetingSegmentStitching::stitchTrack;
  result.you = dropRepeatedSegments(stitchTrack(std::move(you)));
  result.them = dropRepeatedSegments(stitchTrack(std::move(them)));
  result.anyWindowStarted = startedWindows_ > 0;
  return result;
}

void MeetingWindowTranscriber::retryFailedWindows(std::function<void()> done) {
  auto pass = std::make_shared<RetryPass>();
  pass->generation = generation_;
  pass->done = std::move(done);
  for (const HeardWindow& w : byStartOffset(heard_))
    if ((!w.you || !w.them) && !retriedWindows_.contains(w.window.index))
      pass->candidates.push_back(w);
  if (pass->candidates.empty())
    return pass->done();
  // Marked before the first attempt, so a second finish in the same meeting does not retry them;
  // beginMeeting clears the marks.
  for (const HeardWindow& w : pass->candidates)
    retriedWindows_.insert(w.window.index);
  logWindowLine("retrying " + std::to_string(pass->candidates.size()) +
                " window(s) with a failed track");
  pass->began = env_.clock->now();
  retryNext(pass);
}

void MeetingWindowTranscriber::retryNext(const std::shared_ptr<RetryPass>& pass) {
  if (pass->position >= pass->candidates.size())
    return pass->done();
  if (toSeconds(env_.clock->now() - pass->began) > retryBudgetSeconds) {
    // Windows still missing a track lose their files, the untried ones included, since they are
    // already marked and no later pass would take them.
    for (const HeardWindow& w : pass->candidates) {
      auto entry = heard_.find(w.window.index);
      if (entry == heard_.end() || !entry->second.you || !entry->second.them) {
        removeQuietly(w.window.micURL);
        removeQuietly(w.window.systemURL);
      }
    }
    logWindowLine("retry budget spent, letting the rest go");
    return pass->done();
  }
  const HeardWindow& candidate = pass->candidates[pass->position];
  // Judged from heard_, where retryTrack puts its results. The position may move only after both
  // tracks, because retryTrack picks its window by it.
  auto report = [this, pass] {
    const HeardWindow& c = pass->candidates[pass->position];
    auto entry = heard_.find(c.window.index);
    bool recovered = entry != heard_.end() && entry->second.you && entry->second.them;
    logWindowLine(std::to_string(c.window.index) + " retry " +
                  (recovered ? "recovered" : "failed again"));
    ++pass->position;
    retryNext(pass);
  };
  // Runs once the microphone track is dealt with, so a window missing both tracks has them retried
  // one after the other.
  auto systemStep = [this, pass, report, needed = !candidate.them] {
    if (needed)
      retryTrack(pass, false, report);
    else
      report();
  };
  if (!candidate.you)
    retryTrack(pass, true, systemStep);
  else
    systemStep();
}

void MeetingWindowTranscriber::retryTrack(const std::shared_ptr<RetryPass>& pass, bool you,
                                          std::function<void()> next) {
  const Window window = pass->candidates[pass->position].window;
  const std::filesystem::path file = you ? window.micURL : window.systemURL;
  transcribeTrack(file, [this, pass, you, window, file, next](Outcome<Segments> outcome) {
    if (generation_ != pass->generation)
      return pass->done(); // a new meeting began: nothing of this one is touched
    auto entry = heard_.find(window.index);
    if (entry != heard_.end()) {
      // Stays empty when the retry fails too, and outcome then lists the window as failed.
      std::optional<Segments> segments;
      if (outcome.ok())
        segments = shifted(outcome.value(), window.startOffset);
      (you ? entry->second.you : entry->second.them) = std::move(segments);
    }
    // Deleted whether or not the retry worked, as there is no third attempt.
    removeQuietly(file);
    next();
  });
}

// Retries are counted too: one window whose microphone track timed out and then recovered gives
// windows 1, tracks heard 2, missed the deadline 1.
std::optional<std::string> MeetingWindowTranscriber::summaryLine() const {
  if (startedWindows_ < 1)
    return std::nullopt;
  return "[MeetingWindow] summary: windows " + std::to_string(startedWindows_) + ", tracks heard " +
         std::to_string(heardTracks_) + ", missed the deadline " + std::to_string(timedOutTracks_);
}

} // namespace orv

/*
 * Decides when the next batch of final segments is due, freezes it, and runs it through two
 * backend calls in sequence. A tick either starts a run or arms one timer; startRequest fixes the
 * batch in pending_ and posts the run, and endRun ticks again, which keeps the chain going. timer_
 * and requestTask_ act as the gate: while one is set, new segments are only stored. pending_
 * outlives a failed run, so a retry sends the same segments, and only finishBatch moves the
 * watermark past them.
 */
#include "app/meetings/MeetingAnalysisScheduler.h"

#include "app/meetings/MeetingWirePayload.h"
#include "common/MeetingLiveError.h"

#include <algorithm>
#include <tuple>

namespace orv {

namespace {

constexpr Duration requestSpacing = seconds(30);
constexpr int64_t firstBatchSpeechMs = 19'999; // the first batch needs more than this
constexpr size_t batchLimit = 200;
constexpr int64_t contextReachMs = 90'000;
constexpr size_t contextLimit = 20;
constexpr int offlineFailures = 3;

// The run was abandoned (stop, another session, no snapshot): not a failure.
struct Abandoned {};

// The end time comes first because the watermark is an end time: wherever this order is cut, the
// last element taken has the greatest end so far. The id settles ties, so repeated collections
// give the same order.
bool inTranscriptOrder(const MeetingTranscriptSegment& a, const MeetingTranscriptSegment& b) {
  return std::tie(a.endMs, a.startMs, a.id) < std::tie(b.endMs, b.startMs, b.id);
}

Duration backOff(int failures) {
  return seconds(failures == 1 ? 5 : failures == 2 ? 10 : 60);
}

bool isStale(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const MeetingLiveError& e) {
    return e.kind == MeetingLiveError::Kind::staleRevision;
  } catch (...) {
    return false;
  }
}

} // namespace

struct MeetingAnalysisScheduler::Request {
  Batch batch;
  bool cancelled = false;
  Cancellable call; // the backend call in flight
};

MeetingAnalysisScheduler::MeetingAnalysisScheduler(MeetingAnalysisClienting& client,
                                                   const Clock& now, Executor& sleep)
    : client_(client), now_(now), sleep_(sleep),
      self_(std::make_shared<MeetingAnalysisScheduler*>(this)) {}

MeetingAnalysisScheduler::~MeetingAnalysisScheduler() {
  // Expires the weak pointers first: work still queued on the executor captures a bare this and
  // runs only if its weak pointer can be locked.
  self_.reset();
  if (timer_)
    timer_->cancel();
  if (requestTask_) {
    requestTask_->cancelled = true;
    requestTask_->call.cancel();
  }
}

void MeetingAnalysisScheduler::onMain(std::function<void()> work) {
  sleep_.post([alive = std::weak_ptr(self_), work = std::move(work)] {
    if (alive.lock())
      work();
  });
}

// Built on the main executor, called on any thread: touches nothing of the scheduler there.
template <class Response>
MeetingAnalysisClienting::Completion<Response>
MeetingAnalysisScheduler::backOnMain(std::function<void(Outcome<Response>)> work) {
  // The weak pointer is copied here and locked only inside the posted work, so the check and the
  // destructor both happen on the main executor. The executor is captured by address and must
  // outlive any call in flight.
  return [main = &sleep_, alive = std::weak_ptr(self_), work](Outcome<Response> outcome) {
    main->post([alive, work, outcome] {
      if (alive.lock())
        work(outcome);
    });
  };
}

void MeetingAnalysisScheduler::receive(const MeetingTranscriptSegment& segment) {
  if (stopped_)
    return;
  auto held = received_.find(segment.id);
  if (held != received_.end() && segment.revision < held->second.revision)
    return;
  received_[segment.id] = segment;
  tick();
}

void MeetingAnalysisScheduler::stop() {
  stopped_ = true;
  if (timer_)
    timer_->cancel();
  timer_.reset();
  // Callbacks share ownership of the request, so it stays valid when stop() is called from within
  // its own run, as validatedSnapshot does.
  if (requestTask_) {
    requestTask_->cancelled = true;
    requestTask_->call.cancel();
  }
  requestTask_.reset();
  pending_.reset();
  received_.clear();
}

std::vector<MeetingTranscriptSegment>
MeetingAnalysisScheduler::collectFinalSegments(const MeetingSessionSnapshot& snapshot) {
  // Merges the snapshot into received_, with the snapshot winning on equal revisions. Segments
  // behind the watermark are kept as well, because contextSegments draws on them.
  for (const auto& segment : snapshot.segments) {
    auto held = received_.find(segment.id);
    if (held == received_.end() || segment.revision >= held->second.revision)
      received_[segment.id] = segment;
  }
  std::vector<MeetingTranscriptSegment> finals;
  for (const auto& [id, segment] : received_)
    if (segment.isFinal)
      finals.push_back(segment);
  std::sort(finals.begin(), finals.end(), inTranscriptOrder);
  return finals;
}

// The length of the union of the segments' spans against the first-batch threshold.
bool MeetingAnalysisScheduler::hasEnoughSpeech(std::vector<MeetingTranscriptSegment> finals) {
  std::stable_sort(finals.begin(), finals.end(),
                   [](const auto& a, const auto& b) { return a.startMs < b.startMs; });
  int64_t covered = 0, reach = 0;
  for (const auto& segment : finals) {
    // Only the part beyond what is already covered counts. Spans 0-12000, 10000-19000 and
    // 18000-21000 add 12000, 7000 and 2000, and the total of 21000 passes the threshold at the
    // third.
    const int64_t start = std::max(segment.startMs, reach);
    if (segment.endMs > start) {
      covered += segment.endMs - start;
      if (covered > firstBatchSpeechMs)
        return true;
    }
    reach = std::max(reach, segment.endMs);
  }
  return false;
}

void MeetingAnalysisScheduler::tick() {
  if (stopped_ || timer_ || requestTask_)
    return;
  auto snapshot = snapshotProvider();
  if (!snapshot)
    return;
  if (!initialised_) {
    sessionID_ = snapshot->sessionID;
    transcriptWatermarkMs_ = std::max<int64_t>(snapshot->transcriptWatermarkMs, 0);
    initialised_ = true;
  }
  if (!sessionID_ || *sessionID_ != snapshot->sessionID)
    return stop();
  if (!pending_) {
    auto finals = collectFinalSegments(*snapshot);
    if (std::none_of(finals.begin(), finals.end(),
                     [&](const auto& s) { return s.endMs > transcriptWatermarkMs_; }))
      return;
    // A resumed session (watermark above 0) does not wait for speech again.
    if (!lastStartedAt_ && transcriptWatermarkMs_ <= 0 && !hasEnoughSpeech(std::move(finals)))
      return;
  }
  const TimePoint now = now_.now();
  // A retry time replaces the normal spacing instead of adding to it: a run started at 0 s that
  // fails for the first time at 2 s is due again at 7 s, not at 30 s.
  const TimePoint startAt = retryNotBefore_  ? *retryNotBefore_
                            : lastStartedAt_ ? *lastStartedAt_ + requestSpacing
                                             : now;
  const Duration delay = std::max(startAt - now, Duration::zero());
  if (delay == Duration::zero())
    return startRequest();
  timer_ = sleep_.postAfter(delay, [this, alive = std::weak_ptr(self_)] {
    if (!alive.lock() || stopped_)
      return;
    // Cleared before starting, because startRequest can return without a run, and a timer_ still
    // set would make every later tick return at once.
    timer_.reset();
    startRequest();
  });
}

void MeetingAnalysisScheduler::startRequest() {
  if (stopped_ || requestTask_)
    return;
  auto snapshot = snapshotProvider();
  if (!snapshot)
    return;
  if (!sessionID_ || *sessionID_ != snapshot->sessionID)
    return stop();
  if (!pending_) {
    auto fresh = collectFinalSegments(*snapshot);
    std::erase_if(fresh, [&](const auto& s) { return s.endMs <= transcriptWatermarkMs_; });
    if (fresh.empty())
      return;
    Batch batch{snapshot->sessionID, transcriptWatermarkMs_, {}, {}, false};
    // With 203 new segments of which numbers 200 to 202 end at 60000, the batch takes 200, the
    // remainder gets 201 and 202, and 203 is collected again later. Outside the remainder, 201 and
    // 202 would be lost: finishing sets the watermark to 60000, and the filter above drops ends at
    // or below it.
    const size_t taken = std::min(fresh.size(), batchLimit);
    batch.segments.assign(fresh.begin(), fresh.begin() + taken);
    // Segments ending with the last one would fall at the next watermark: they follow on.
    for (size_t i = taken; i < fresh.size() && fresh[i].endMs == batch.segments.back().endMs; ++i)
      batch.boundaryRemainder.push_back(fresh[i]);
    pending_ = std::move(batch);
  }
  lastStartedAt_ = now_.now();
  retryNotBefore_.reset();
  auto request = std::make_shared<Request>();
  request->batch = *pending_;
  requestTask_ = request;
  onMain([this, request] {
    if (!request->cancelled)
      runPendingBatch(request);
  });
}

// Chains the two calls through continuations: insights are sent once the topic answer has been
// delivered, or straight away when an earlier run of this batch got that far.
void MeetingAnalysisScheduler::runPendingBatch(const std::shared_ptr<Request>& request) {
  Step insights = [this, request] {
    sendInsights(request, 0, [this, request] {
      if (request->cancelled || stopped_)
        return;
      finishBatch(request->batch);
      endRun(request);
    });
  };
  if (request->batch.topicsApplied)
    return insights();
  sendTopics(request, 0, [this, request, insights] {
    if (request->cancelled || stopped_)
      return;
    // The request holds its own copy of the batch, so this is recorded in pending_ as well, from
    // which a retry copies. If only the insights call fails, the topics are not sent a second
    // time.
    request->batch.topicsApplied = true;
    if (pending_)
      pending_->topicsApplied = true;
    insights();
  });
}

// Used both before a call is built and before its answer is delivered. Throwing Abandoned lets
// callers treat it like any other failure, while handleFailure lets it pass without a status or
// back-off.
MeetingSessionSnapshot MeetingAnalysisScheduler::validatedSnapshot(const Request& request) {
  if (request.cancelled || stopped_)
    throw Abandoned{};
  auto snapshot = snapshotProvider();
  if (!snapshot)
    throw Abandoned{};
  if (snapshot->sessionID != request.batch.sessionID) {
    stop();
    throw Abandoned{};
  }
  return std::move(*snapshot);
}

std::vector<MeetingWireSegment>
MeetingAnalysisScheduler::contextSegments(const MeetingSessionSnapshot& snapshot,
                                          int64_t watermark) {
  auto finals = collectFinalSegments(snapshot);
  // Keeps ends above watermark - 90000 and up to the watermark itself: for 100000 that is over
  // 10000 and at most 100000. If 26 remain, the first 6 are skipped and the latest 20 are sent.
  std::erase_if(finals, [&](const auto& s) {
    return s.endMs <= watermark - contextReachMs || s.endMs > watermark;
  });
  const size_t skipped = finals.size() > contextLimit ? finals.size() - contextLimit : 0;
  std::vector<MeetingWireSegment> out;
  for (size_t i = skipped; i < finals.size(); ++i)
    out.push_back(MeetingWirePayload::segment(finals[i], snapshot.speakers));
  return out;
}

namespace {
std::vector<MeetingWireSegment> wireSegments(const std::vector<MeetingTranscriptSegment>& segments,
                                             const std::vector<MeetingSpeaker>& speakers) {
  std::vector<MeetingWireSegment> out;
  for (const auto& segment : segments)
    out.push_back(MeetingWirePayload::segment(segment, speakers));
  return out;
}
} // namespace

void MeetingAnalysisScheduler::sendTopics(const std::shared_ptr<Request>& request, int attempt,
                                          Step then) {
  MeetingAnalyseRequest body;
  try {
    auto snapshot = validatedSnapshot(*request);
    const Batch& batch = request->batch;
    body = {batch.sessionID,
            snapshot.topicRevision,
            batch.watermark,
            wireSegments(batch.segments, snapshot.speakers),
            contextSegments(snapshot, batch.watermark),
            MeetingWirePayload::topics(snapshot.topics),
            MeetingWirePayload::speakers(snapshot.speakers),
            {}};
    if (snapshot.calendar)
      for (const auto& attendee : snapshot.calendar->attendees)
        body.attendeeNames.push_back(attendee.name);
  } catch (...) {
    return fail(request, std::current_exception());
  }
  request->call = client_.analyse(
      std::move(body),
      backOnMain<MeetingAnalyseResponse>([this, request, attempt, then](auto outcome) {
        answered(
            request, outcome, attempt, [=, this](int next) { sendTopics(request, next, then); },
            [this, outcome] {
              if (applyTopicResponse)
                applyTopicResponse(outcome.value());
              else
                onTopicResponse(outcome.value());
            },
            then);
      }));
}

void MeetingAnalysisScheduler::sendInsights(const std::shared_ptr<Request>& request, int attempt,
                                            Step then) {
  MeetingInsightsRequest body;
  try {
    auto snapshot = validatedSnapshot(*request);
    const Batch& batch = request->batch;
    std::map<std::string, MeetingTranscriptSegment> finals;
    for (auto& segment : collectFinalSegments(snapshot))
      finals.emplace(segment.id, std::move(segment));
    // The pointers refer to the local map and hold only while this block runs; an id without a
    // final segment yields null.
    auto lookup = [&](const std::string& id) -> const MeetingTranscriptSegment* {
      auto found = finals.find(id);
      return found == finals.end() ? nullptr : &found->second;
    };
    body = {batch.sessionID,
            snapshot.insightRevision,
            batch.watermark,
            wireSegments(batch.segments, snapshot.speakers),
            contextSegments(snapshot, batch.watermark),
            MeetingWirePayload::topics(snapshot.topics),
            MeetingWirePayload::insights(snapshot.insights, lookup, snapshot.speakers),
            MeetingWirePayload::speakers(snapshot.speakers)};
  } catch (...) {
    return fail(request, std::current_exception());
  }
  request->call = client_.insights(
      std::move(body),
      backOnMain<MeetingInsightsResponse>([this, request, attempt, then](auto outcome) {
        answered(
            request, outcome, attempt, [=, this](int next) { sendInsights(request, next, then); },
            [this, outcome] {
              if (applyInsightResponse)
                applyInsightResponse(outcome.value());
              else
                onInsightResponse(outcome.value());
            },
            then);
      }));
}

// An error reported by the client goes straight to fail(), stale or not; only a stale revision
// thrown during delivery on the first attempt is resent at once.
template <class Response>
void MeetingAnalysisScheduler::answered(const std::shared_ptr<Request>& request,
                                        const Outcome<Response>& outcome, int attempt,
                                        const std::function<void(int)>& resend, const Step& deliver,
                                        const Step& then) {
  if (request->cancelled)
    return;
  if (!outcome.ok())
    return fail(request, outcome.error());
  try {
    validatedSnapshot(*request); // a stop or another session while the call ran drops the answer
    deliver();
  } catch (...) {
    auto error = std::current_exception();
    // One immediate resend carries the session's current revision.
    if (attempt == 0 && isStale(error) && !request->cancelled && !stopped_)
      return resend(1);
    return fail(request, error);
  }
  // Outside the try block, so an exception from the next step is not mistaken for a failed
  // delivery and cannot trigger a resend.
  then();
}

void MeetingAnalysisScheduler::fail(const std::shared_ptr<Request>& request,
                                    std::exception_ptr error) {
  if (request->cancelled)
    return;
  // Must come before endRun, whose tick reads retryNotBefore_ to time the retry.
  handleFailure(*request, error);
  endRun(request);
}

void MeetingAnalysisScheduler::endRun(const std::shared_ptr<Request>& request) {
  if (requestTask_ == request)
    requestTask_.reset();
  tick();
}

void MeetingAnalysisScheduler::handleFailure(const Request& request, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Abandoned&) {
    return;
  } catch (...) {
  }
  if (stopped_ || request.cancelled)
    return;
  const TimePoint now = now_.now();
  // A stale revision does not add to consecutiveFailures_, so repeated ones alone never report
  // offline.
  if (isStale(error)) {
    retryNotBefore_ = now + requestSpacing;
    onStatus(MeetingBackendStatus::delayed);
    return;
  }
  consecutiveFailures_ += 1;
  retryNotBefore_ = now + backOff(consecutiveFailures_);
  onStatus(consecutiveFailures_ >= offlineFailures ? MeetingBackendStatus::offline
                                                   : MeetingBackendStatus::delayed);
}

// The batch must be the request's copy, not pending_ itself, because pending_ is reset or replaced
// while the batch is still being read.
void MeetingAnalysisScheduler::finishBatch(const Batch& batch) {
  transcriptWatermarkMs_ = batch.segments.empty() ? batch.watermark : batch.segments.back().endMs;
  if (batch.boundaryRemainder.empty()) {
    pending_.reset();
  } else {
    const auto& rest = batch.boundaryRemainder;
    const size_t taken = std::min(rest.size(), batchLimit);
    // Runs through both calls like any other batch. Its segments all share the end already set as
    // the watermark, so finishing it reports the same value again.
    pending_ = Batch{batch.sessionID,
                     batch.watermark,
                     {rest.begin(), rest.begin() + taken},
                     {rest.begin() + taken, rest.end()},
                     false};
  }
  consecutiveFailures_ = 0;
  retryNotBefore_.reset();
  // The state above is settled before the hook runs, since the hook may call stop(); in that case
  // no live status follows.
  onWatermarkAdvanced(transcriptWatermarkMs_);
  if (!stopped_)
    onStatus(MeetingBackendStatus::live);
}

} // namespace orv

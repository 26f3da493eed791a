#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "common/MeetingAnalysisClienting.h"
#include "common/MeetingBackendStatus.h"
#include "common/MeetingSessionSnapshot.h"
#include "common/MeetingTranscriptSegment.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Feeds a live meeting's final transcript to the backend's topic and insight analysis. It
// keeps a watermark (the end of what the backend has been sent), forms batches of at most 200
// final segments ending after it, and sends each batch to "analyse" and then "insights",
// handing the answers to the owner's hooks. Requests start at least 30 s apart, the first
// batch of a new session waits for 20 s of speech, failures back off 5, 10, then 60 s, and the
// backend status (live, delayed, offline) goes to `onStatus`.
//
// Main executor only: `sleep` is the main executor, on which every wait and every answer of
// the client runs. A stopped or destroyed scheduler sends nothing more, calls no hook and
// reports no status.
class MeetingAnalysisScheduler {
public:
  // The owner's apply hooks throw MeetingLiveError::staleRevision when the answer was computed
  // against another revision than the session's; any other throw counts as a failed request.
  std::function<void(const MeetingAnalyseResponse&)> onTopicResponse = [](const auto&) {};
  std::function<void(const MeetingInsightsResponse&)> onInsightResponse = [](const auto&) {};
  std::function<void(MeetingBackendStatus)> onStatus = [](MeetingBackendStatus) {};
  std::function<void(const MeetingAnalyseResponse&)> applyTopicResponse;    // none: onTopic...
  std::function<void(const MeetingInsightsResponse&)> applyInsightResponse; // none: onInsight...
  std::function<void(int64_t)> onWatermarkAdvanced = [](int64_t) {};
  std::function<std::optional<MeetingSessionSnapshot>()> snapshotProvider = [] {
    return std::optional<MeetingSessionSnapshot>();
  };

  MeetingAnalysisScheduler(MeetingAnalysisClienting& client, const Clock& now, Executor& sleep);
  ~MeetingAnalysisScheduler();
  MeetingAnalysisScheduler(const MeetingAnalysisScheduler&) = delete;
  MeetingAnalysisScheduler& operator=(const MeetingAnalysisScheduler&) = delete;

  // A final segment that is new or changed; one with a lower revision than the one held is
  // ignored.
  void receive(const MeetingTranscriptSegment& segment);
  // Starts a due batch now or arms the wake-up for it.
  void tick();
  // Ends the scheduler for good: wake-up and request abandoned, pending batch and segments
  // dropped.
  void stop();

  int64_t transcriptWatermarkMs() const { return transcriptWatermarkMs_; }
  bool isStopped() const { return stopped_; }

private:
  struct Batch {
    std::string sessionID;
    int64_t watermark = 0;
    std::vector<MeetingTranscriptSegment> segments;
    std::vector<MeetingTranscriptSegment> boundaryRemainder;
    bool topicsApplied = false;
  };
  struct Request; // one run of the pending batch
  using Step = std::function<void()>;

  std::vector<MeetingTranscriptSegment> collectFinalSegments(const MeetingSessionSnapshot& s);
  static bool hasEnoughSpeech(std::vector<MeetingTranscriptSegment> finals);
  void startRequest();
  void runPendingBatch(const std::shared_ptr<Request>& request);
  void sendTopics(const std::shared_ptr<Request>& request, int attempt, Step then);
  void sendInsights(const std::shared_ptr<Request>& request, int attempt, Step then);
  void finishBatch(const Batch& batch);
  MeetingSessionSnapshot validatedSnapshot(const Request& request);
  std::vector<MeetingWireSegment> contextSegments(const MeetingSessionSnapshot& snapshot,
                                                  int64_t watermark);
  template <class Response>
  void answered(const std::shared_ptr<Request>& request, const Outcome<Response>& outcome,
                int attempt, const std::function<void(int)>& resend, const Step& deliver,
                const Step& then);
  void fail(const std::shared_ptr<Request>& request, std::exception_ptr error);
  void endRun(const std::shared_ptr<Request>& request);
  void handleFailure(const Request& request, std::exception_ptr error);
  // Runs `work` on the main executor while this scheduler exists.
  void onMain(std::function<void()> work);
  template <class Response>
  MeetingAnalysisClienting::Completion<Response>
  backOnMain(std::function<void(Outcome<Response>)> work);

  MeetingAnalysisClienting& client_;
  const Clock& now_;
  Executor& sleep_;
  std::optional<Cancellable> timer_;
  std::shared_ptr<Request> requestTask_;
  bool stopped_ = false;
  bool initialised_ = false;
  std::optional<std::string> sessionID_;
  std::optional<TimePoint> lastStartedAt_;
  std::optional<TimePoint> retryNotBefore_;
  int consecutiveFailures_ = 0;
  std::map<std::string, MeetingTranscriptSegment> received_;
  std::optional<Batch> pending_;
  int64_t transcriptWatermarkMs_ = 0;
  std::shared_ptr<MeetingAnalysisScheduler*> self_;
};

} // namespace orv

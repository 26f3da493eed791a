#pragma once

#include "app/meetings/MeetingAnalysisScheduler.h"
#include "app/meetings/MeetingEchoSuppressor.h"
#include "app/meetings/MeetingInsightStore.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingReconciler.h"
#include "app/meetings/MeetingSessionCoordinatorOnceGate.h"
#include "app/meetings/MeetingSessionDependencies.h"
#include "app/meetings/MeetingSpeakerIdentityResolver.h"
#include "app/meetings/MeetingTalkTimeAccumulator.h"
#include "app/meetings/MeetingTopicStore.h"
#include "base/DeadlineRace.h"
#include "base/WeakOwner.h"
#include "common/MeetingClaudePrompt.h"
#include "common/MeetingFinaliseRequest.h"
#include "common/MeetingOnDeviceDigest.h"
#include "common/MeetingReviewCard.h"
#include "common/MeetingSessionSnapshot.h"
#include "common/MeetingTranscriptUpdate.h"
#include "common/MeetingWireInsight.h"
#include "common/MeetingWireSegment.h"
#include "common/MeetingWireSpeaker.h"
#include "common/MeetingWireTopic.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

class FoundationMeetingAnalyst;
class MeetingAudioFeed;
class SerialQueue;

// Runs one live meeting session: a transcriber and a diariser per captured track, the speakers,
// the published transcript, topics and insights, the snapshot file, the backend's (or the
// device's) analysis while recording, and the finishing sequence that leaves the session
// awaiting the user's review. Lives on the session's main executor (`deps.sleep`); every piece of
// background work holds it weakly, so a dropped session is not kept alive by its own work.
class MeetingSessionCoordinator : public std::enable_shared_from_this<MeetingSessionCoordinator> {
  struct Private {};

public:
  using Done = std::function<void()>;
  using Batch = std::vector<MeetingTranscriptSegment>;
  // Starts one step of a time-limited wait; the returned handle abandons it.
  template <class T> using Step = std::function<Cancellable(std::function<void(Outcome<T>)>)>;

  // A review card before its repository candidates are known.
  struct CardDraft {
    std::string id;
    std::string topicID;
    std::optional<std::string> projectGuess;
    std::string task;
    std::vector<std::string> evidenceSegmentIDs;
    std::vector<MeetingReviewQuestion> questions;

    bool operator==(const CardDraft&) const = default;
  };

  static constexpr double saveDelaySeconds = 2;
  static constexpr int64_t currentSpeakerReachMs = 1500;
  static constexpr double onDevicePollSeconds = 5;
  static constexpr double calendarLimitSeconds = 3;

  // Starts a session on `model` (a non-empty `sessionID` and a `startedAt`): preparing while the
  // pipelines start, recording once they run and `feed` (when given) delivers to them. A stop
  // that arrives while preparing ends the session as soon as it records.
  static std::shared_ptr<MeetingSessionCoordinator> start(std::shared_ptr<MeetingLiveModel> model,
                                                          MeetingSessionDependencies deps,
                                                          std::shared_ptr<MeetingAudioFeed> feed);

  // `deps` with `analyst` as its on-device analyst when the analyst's local model server is set
  // up and ready, else unchanged; handed to `done` on `deps.sleep`.
  static void offerOnDeviceAnalyst(MeetingSessionDependencies deps,
                                   std::shared_ptr<FoundationMeetingAnalyst> analyst,
                                   std::function<void(MeetingSessionDependencies)> done);

  MeetingSessionCoordinator(Private, std::shared_ptr<MeetingLiveModel> model,
                            MeetingSessionDependencies deps);
  ~MeetingSessionCoordinator();
  MeetingSessionCoordinator(const MeetingSessionCoordinator&) = delete;
  MeetingSessionCoordinator& operator=(const MeetingSessionCoordinator&) = delete;

  // Ends the live session and finishes it; `done` runs once the phase is awaitingReview, or at
  // once when the session is not recording.
  void stop(Done done = {});
  // Writes the phase (observers hear only of a change) and saves at once, changed or not.
  void setPhase(MeetingSessionPhase phase);
  std::optional<MeetingSessionSnapshot> makeSnapshot() const;
  void saveSnapshot();
  // Marks the session changed; one save follows 2 s after the first of a run of calls.
  void scheduleSave();
  // The backend analysis scheduler, made on first use.
  MeetingAnalysisScheduler& scheduler();

  // Live transcript and speakers.
  void ingest(const std::vector<MeetingSpeakerTurn>& turns);
  void publishSpeakers();
  void updateCurrentSpeaker();
  void rebuildSegments();
  MeetingTranscriptSegment
  attributeSpeaker(MeetingTranscriptSegment segment,
                   const std::map<std::string, MeetingTranscriptSegment>& previous) const;
  // One transcriber result of a track: folded into the track's transcript, then republished.
  void takeUpdate(MeetingTrack track, const MeetingTranscriptUpdate& update);
  // Throw MeetingLiveError::staleRevision at another base revision, or the store's own error;
  // nothing changes then.
  void applyTopicOps(int64_t baseRevision, const std::vector<MeetingTopicOp>& ops);
  void applyInsightOps(int64_t baseRevision, const std::vector<MeetingInsightOp>& ops);
  // The user's name for a speaker.
  void renameSpeaker(const std::string& speakerID, const std::string& name);

  // Runs `step` against a limit of `limitSeconds` and hands `then` its value, or nothing when
  // the limit passes first or the step fails; `then` runs once, on the main executor.
  template <class T>
  void within(double limitSeconds, Step<T> step, std::function<void(std::optional<T>)> then);

  // Backend payloads.
  std::vector<MeetingWireSegment> wireSegments() const;
  std::vector<MeetingWireTopic> wireTopics() const;
  std::vector<MeetingWireInsight> wireInsights() const;
  std::vector<MeetingWireSpeaker> wireSpeakers() const;
  MeetingFinaliseRequest finaliseRequest() const;

  // Review cards.
  void buildReviewCards(std::function<void(std::vector<MeetingReviewCard>)> done);
  std::vector<CardDraft> localCardDrafts() const;
  CardDraft cardDraft(const MeetingInsight& insight) const;
  void repoCandidates(CardDraft draft, MeetingTopic topic,
                      std::function<void(std::vector<MeetingRepoCandidate>)> done);

  // On-device analysis.
  std::optional<Batch> nextDigestBatch(bool force) const;
  void digest(Batch batch, bool allowSplit, Cancellable cancelled, Done done);
  std::string titleSource() const;
  void applyOnDeviceDigest(const MeetingOnDeviceDigest& digest, const Batch& batch);
  static std::string normalisedKey(std::string_view text);
  static std::vector<std::string> evidenceSegmentIDs(const std::string& text, const Batch& segments,
                                                     const std::string& fallback);

  // Finishing paths (the end of stop()).
  void finishOnDevice(Done done);
  void finishWithBackend(Done done);

  // The user's decisions, installed on the model's callbacks at the start. Each change is saved
  // at once. Cards that have a job take no more answers or repository choices.
  void answer(const std::string& cardID, const std::string& questionID, MeetingAnswer answer);
  // `repoPath` is one of the card's candidates, or empty for "skip this card".
  void chooseRepo(const std::string& cardID, const std::string& repoPath);
  // Starts a job for every approved prompt that has a repository and follows the jobs until
  // they end (phase running, then completed); with none, the review is done (completed).
  void submitReview();
  void cancelJob(const std::string& jobID);
  void confirmInsight(const std::string& insightID);
  void dismissInsight(const std::string& insightID);
  void editInsight(const std::string& insightID, const std::string& text);
  // The launcher's job request for an approved prompt with a repository.
  std::optional<std::string> jobRequest(const MeetingClaudePrompt& prompt,
                                        const std::string& jobID) const;

  static constexpr double jobPollSeconds = 2;

  const std::shared_ptr<MeetingLiveModel> model;
  const MeetingSessionDependencies deps;

  const MeetingTopicStore& topicStore() const { return topicStore_; }
  const MeetingInsightStore& insightStore() const { return insightStore_; }
  bool hasResolver() const { return resolver_.has_value(); }
  bool hasUnsavedChanges() const { return hasUnsavedChanges_; }
  bool stopRequested() const { return stopRequested_; }
  int64_t latestAudioMs() const { return latestAudioMs_; }
  const std::map<std::string, std::string>& hints() const { return hints_; }
  const std::vector<std::string>& rosterNames() const { return rosterNames_; }
  const std::set<std::string>& digestedSegmentIDs() const { return digestedSegmentIDs_; }
  size_t turnCount() const { return turns_.size(); }
  size_t pipelineCount() const { return pipelines_.size(); }
  bool hasScheduler() const { return scheduler_ != nullptr; }

private:
  struct Pipeline;
  class Ingress;

  // What the session's callbacks hold of it: it is kept alive while one runs.
  WeakOwner<MeetingSessionCoordinator> owner() {
    return WeakOwner<MeetingSessionCoordinator>(weak_from_this());
  }

  // The backend scheduler is used without an on-device analyst, given a backend client.
  bool usesScheduler() const { return !deps.onDevice && deps.analysis; }
  void prepare(std::shared_ptr<MeetingAudioFeed> feed);
  void startPipelines(std::shared_ptr<MeetingAudioFeed> feed);
  void beginRecording(std::vector<std::shared_ptr<Pipeline>> pipelines,
                      std::shared_ptr<MeetingAudioFeed> feed);
  void prepareSpeakers();
  void makeResolverWhenReady();
  void startOnDeviceTask();
  void pollOnDevice();
  void drain(const std::shared_ptr<Pipeline>& pipeline, Done done);
  void finishDiariser(const std::shared_ptr<Pipeline>& pipeline, Done done);
  void afterDrains(Done done);
  void finalStep(Done done);
  void applyTitleFallback();
  void handleResponse(const std::function<void()>& apply);
  void noteAudioEnd(int64_t endMs);
  void logFailure(std::exception_ptr error) const;
  void digestOnDeviceLoop(TimePoint deadline, Done done);
  void installReviewHandlers();
  void startJob(const MeetingClaudePrompt& prompt);
  void takeJob(const std::string& askedID, Outcome<MeetingAgentJob> outcome, bool isStart);
  void pollJobs();
  void changeInsight(const std::string& insightID,
                     const std::function<void(MeetingInsight&)>& change);

  std::shared_ptr<Ingress> ingress_; // shared with the feed's handler
  std::map<MeetingTrack, std::shared_ptr<Pipeline>> pipelines_;
  std::map<MeetingTrack, MeetingReconciler> reconcilers_;
  std::optional<MeetingSpeakerIdentityResolver> resolver_;
  MeetingTalkTimeAccumulator talkTime_;
  MeetingTopicStore topicStore_;
  MeetingInsightStore insightStore_;
  MeetingEchoSuppressor echoSuppressor_;
  std::vector<MeetingSpeakerTurn> turns_;
  std::vector<std::pair<MeetingSpeakerTurn, std::string>> resolvedTurns_;
  std::map<std::string, std::string> manualNames_;
  std::map<std::string, std::string> hints_;
  std::optional<std::vector<float>> ownerEmbedding_;
  std::vector<std::string> rosterNames_;
  std::optional<Cancellable> calendarTask_;
  std::optional<Cancellable> speakerTask_;
  std::optional<Cancellable> saveTask_;
  bool stopRequested_ = false;
  int64_t latestAudioMs_ = 0;
  std::map<std::string, MeetingTranscriptSegment> scheduledFinals_;
  bool hasUnsavedChanges_ = false;
  std::optional<Cancellable> onDeviceTask_;
  bool onDeviceDigesting_ = false;
  std::set<std::string> digestedSegmentIDs_;
  std::optional<WallTime> lastDigestAt_;
  std::unique_ptr<MeetingAnalysisScheduler> scheduler_;
  std::optional<Cancellable> jobPoll_;
  std::set<std::string> cancelling_; // cancels the launcher has not answered yet

  // Speaker preparation: the resolver is made once all three are in.
  bool calendarDone_ = false;
  bool rosterDone_ = false;
  bool embeddingDone_ = false;
  std::unique_ptr<SerialQueue> background_; // the voice profile read
  std::weak_ptr<MeetingAudioFeed> feed_;
  uint64_t feedGeneration_ = 0; // of the handler installed here
};

template <class T>
void MeetingSessionCoordinator::within(double limitSeconds, Step<T> step,
                                       std::function<void(std::optional<T>)> then) {
  auto gate = std::make_shared<MeetingSessionCoordinatorOnceGate<T>>(*deps.sleep, std::move(then));
  withDeadline<T>(
      *deps.sleep, seconds(std::max(limitSeconds, 0.0)),
      [step = std::move(step)](const std::shared_ptr<DeadlineRace<T>>& race, Cancellable) {
        Cancellable call = step([race](Outcome<T> outcome) { race->settle(std::move(outcome)); });
        race->enlist([call] { call.cancel(); });
      },
      [gate](Outcome<T> outcome) {
        gate->settle(outcome.ok() ? std::optional<T>(outcome.value()) : std::nullopt);
      });
}

} // namespace orv

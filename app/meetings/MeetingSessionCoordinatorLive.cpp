// The live transcript and speakers of a meeting session.
#include "app/meetings/MeetingSessionCoordinator.h"

#include "common/MeetingLiveError.h"

#include <algorithm>
#include <tuple>

namespace orv {

// Turns incoming speaker turns and transcript segments into the values the model publishes:
// speakers, segments, the current speaker, topics and insights. The speaker side starts in ingest,
// which fills resolvedTurns_ and talkTime_; publishSpeakers, rebuildSegments and
// updateCurrentSpeaker then work out their results anew from that state. While recording,
// rebuildSegments also hands final segments to the scheduler. Topic and insight ops are accepted
// only against the current revision of their store, and are applied to a copy so that an exception
// leaves the store as it was.
void MeetingSessionCoordinator::ingest(const std::vector<MeetingSpeakerTurn>& turns) {
  if (!resolver_)
    return;
  for (const auto& turn : turns) {
    // A turn needs a non-negative start and a positive length: 500 to 500 is skipped, and so is
    // -10 to 300.
    if (turn.startMs < 0 || turn.startMs >= turn.endMs)
      continue;
    // The same turn delivered twice must not add its talk time twice.
    if (std::find(turns_.begin(), turns_.end(), turn) != turns_.end())
      continue;
    turns_.push_back(turn);
    std::string speakerID = resolver_->resolve(turn);
    talkTime_.add(speakerID, turn.startMs, turn.endMs);
    resolvedTurns_.emplace_back(turn, std::move(speakerID));
  }
  publishSpeakers();
  rebuildSegments();
  updateCurrentSpeaker();
}

void MeetingSessionCoordinator::publishSpeakers() {
  std::vector<MeetingSpeaker> speakers;
  if (resolver_)
    for (auto speaker : resolver_->speakers()) {
      speaker.talkSeconds = talkTime_.talkSeconds(speaker.id);
      speakers.push_back(std::move(speaker));
    }
  model->speakers.set(std::move(speakers));
}

void MeetingSessionCoordinator::updateCurrentSpeaker() {
  if (model->phase.get() != MeetingSessionPhase::recording || resolvedTurns_.empty()) {
    model->currentSpeakerID.set(std::nullopt);
    return;
  }
  const auto* latest = &resolvedTurns_.front();
  for (const auto& entry : resolvedTurns_)
    if (entry.first.endMs > latest->first.endMs)
      latest = &entry;
  // The later of the audio position and the elapsed wall time counts as now, so the speaker still
  // expires when one of the two stands still.
  const int64_t now = std::max(latestAudioMs_, model->elapsedMs(deps.now->wallNow()));
  // With now at 9500 and the latest end at 9000 this is 500. A turn that ends after now gives a
  // negative value and clears the speaker.
  const int64_t since = now - latest->first.endMs;
  if (since >= 0 && since <= currentSpeakerReachMs)
    model->currentSpeakerID.set(latest->second);
  else
    model->currentSpeakerID.set(std::nullopt);
}

MeetingTranscriptSegment MeetingSessionCoordinator::attributeSpeaker(
    MeetingTranscriptSegment segment,
    const std::map<std::string, MeetingTranscriptSegment>& previous) const {
  const std::string* best = nullptr;
  int64_t bestOverlap = 0;
  for (const auto& [turn, speakerID] : resolvedTurns_) {
    if (turn.track != segment.track)
      continue;
    const int64_t overlap =
        std::min(segment.endMs, turn.endMs) - std::max(segment.startMs, turn.startMs);
    // For a segment from 1000 to 3000, a turn from 500 to 1800 overlaps by 800 and one from 1800
    // to 3500 by 1200, so the second wins. Turns that miss the segment give zero or less and are
    // passed over; on a tie the first turn stays.
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      best = &speakerID;
    }
  }
  // Without an overlapping turn the segment keeps the speaker it came with.
  if (best)
    segment.speakerID = *best;
  auto before = previous.find(segment.id);
  if (before != previous.end()) {
    const auto& old = before->second;
    segment.revision = std::max(segment.revision, old.revision);
    // A visible change must raise the revision: from a published 4 and a source 2, an unchanged
    // segment stays at 4 and a changed one becomes 5.
    if (old.speakerID != segment.speakerID || old.text != segment.text ||
        old.isFinal != segment.isFinal)
      segment.revision = std::max(segment.revision, old.revision + 1);
  }
  return segment;
}

void MeetingSessionCoordinator::rebuildSegments() {
  std::map<std::string, MeetingTranscriptSegment> previous;
  // Taken before the new list is set, since attributeSpeaker compares against what was published
  // last.
  for (const auto& segment : model->segments.get())
    previous.insert_or_assign(segment.id, segment);
  static const std::vector<MeetingTranscriptSegment> none;
  auto source = [&](MeetingTrack track) -> const std::vector<MeetingTranscriptSegment>& {
    auto found = reconcilers_.find(track);
    return found == reconcilers_.end() ? none : found->second.segments;
  };
  const auto& system = source(MeetingTrack::system);
  std::vector<MeetingTranscriptSegment> published;
  published.reserve(system.size() + source(MeetingTrack::microphone).size());
  for (const auto& segment : system)
    published.push_back(attributeSpeaker(segment, previous));
  for (const auto& segment : source(MeetingTrack::microphone))
    if (!echoSuppressor_.isEcho(segment, system))
      published.push_back(attributeSpeaker(segment, previous));
  // The id breaks ties between equal start times, so the order does not depend on the track.
  std::stable_sort(published.begin(), published.end(), [](const auto& a, const auto& b) {
    return std::tie(a.startMs, a.id) < std::tie(b.startMs, b.id);
  });
  model->segments.set(std::move(published));

  if (model->phase.get() == MeetingSessionPhase::recording && usesScheduler())
    for (const auto& segment : model->segments.get()) {
      if (!segment.isFinal)
        continue;
      // Each rebuild walks all segments again; a final goes to the scheduler only when it is new
      // or differs from the copy sent before.
      auto held = scheduledFinals_.find(segment.id);
      if (held != scheduledFinals_.end() && held->second == segment)
        continue;
      scheduledFinals_.insert_or_assign(segment.id, segment);
      scheduler().receive(segment);
    }
  scheduleSave();
}

void MeetingSessionCoordinator::applyTopicOps(int64_t baseRevision,
                                              const std::vector<MeetingTopicOp>& ops) {
  if (baseRevision != topicStore_.revision)
    throw MeetingLiveError::staleRevision(topicStore_.revision, baseRevision);
  std::vector<MeetingTranscriptSegment> finals;
  for (const auto& segment : model->segments.get())
    if (segment.isFinal)
      finals.push_back(segment);
  MeetingTopicStore copy = topicStore_;
  copy.apply(ops, finals);
  copy.revision += 1;
  topicStore_ = std::move(copy);
  model->topics.set(topicStore_.topics);
  // The hint is kept in hints_ even when there is no resolver to apply it to.
  for (const auto& op : ops)
    if (op.type == MeetingTopicOp::OpType::speakerHint && op.speakerID && op.name) {
      hints_[*op.speakerID] = *op.name;
      if (resolver_)
        resolver_->applySpeakerHint(*op.speakerID, *op.name);
    }
  publishSpeakers();
}

void MeetingSessionCoordinator::applyInsightOps(int64_t baseRevision,
                                                const std::vector<MeetingInsightOp>& ops) {
  if (baseRevision != insightStore_.revision)
    throw MeetingLiveError::staleRevision(insightStore_.revision, baseRevision);
  MeetingInsightStore copy = insightStore_;
  copy.apply(baseRevision, ops, latestAudioMs_);
  insightStore_ = std::move(copy);
  model->insights.set(insightStore_.insights);
}

} // namespace orv

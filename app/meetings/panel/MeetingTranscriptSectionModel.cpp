/*
 * Groups transcript segments into speaker blocks, looks up speaker labels and colours in the live
 * model, and times the flash of a revealed segment. The grouping and lookups are static and keep
 * nothing between calls. A flash is an identifier and a start time set by reveal; flashOpacity
 * measures the fade against the clock, and a task posted on the executor later drops the
 * identifier and tells the view.
 */
#include "app/meetings/panel/MeetingTranscriptSectionModel.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/MeetingWirePayload.h"

#include <algorithm>

namespace orv {

MeetingTranscriptSectionModel::MeetingTranscriptSectionModel(Clock& clock, Executor& executor)
    : clock_(clock), executor_(executor) {}

// Destroying alive_ expires the weak pointers that pending clears hold.
MeetingTranscriptSectionModel::~MeetingTranscriptSectionModel() = default;

std::vector<MeetingTranscriptBlock>
MeetingTranscriptSectionModel::makeBlocks(const std::vector<MeetingTranscriptSegment>& segments) {
  std::vector<MeetingTranscriptBlock> blocks;
  for (const auto& segment : segments) {
    // Looks at the last block alone, so speakers A, A, B, A give three blocks. Two absent speaker
    // IDs compare equal and share a block.
    if (!blocks.empty() && blocks.back().speakerID == segment.speakerID)
      blocks.back().segments.push_back(segment);
    else
      blocks.push_back({segment.id, segment.speakerID, {segment}});
  }
  return blocks;
}

std::string MeetingTranscriptSectionModel::speakerName(const MeetingLiveModel& model,
                                                       const std::optional<std::string>& id) {
  const auto speaker = model.speaker(id);
  return speaker ? MeetingWirePayload::label(*speaker) : "Someone";
}

std::optional<QColor>
MeetingTranscriptSectionModel::speakerColor(const MeetingLiveModel& model,
                                            const std::optional<std::string>& id) {
  const auto speaker = model.speaker(id);
  if (!speaker)
    return std::nullopt;
  return meetingSpeakerColor(speaker->isOwner, speaker->ordinal);
}

bool MeetingTranscriptSectionModel::isCurrentSpeakerBlock(const MeetingLiveModel& model,
                                                          const std::optional<std::string>& id) {
  return model.currentSpeakerID.get() == id;
}

std::optional<std::string>
MeetingTranscriptSectionModel::currentSpeakerLabel(const MeetingLiveModel& model) {
  const auto speaker = model.speaker(model.currentSpeakerID.get());
  if (!speaker)
    return std::nullopt;
  return MeetingWirePayload::label(*speaker);
}

void MeetingTranscriptSectionModel::reveal(const std::string& segmentID) {
  flashingSegmentID_ = segmentID;
  flashStart_ = clock_.now();
  // The clear compares identifiers, so a late clear never removes a newer flash.
  executor_.postAfter(seconds(flashClearSeconds),
                      [this, alive = std::weak_ptr<bool>(alive_), segmentID] {
                        // The weak pointer is tested first: the task may run after this object is
                        // gone, and reading a member then would be invalid.
                        if (!alive.expired() && flashingSegmentID_ == segmentID) {
                          // Reset before the callback, so a redraw made inside it finds no flash.
                          flashingSegmentID_.reset();
                          if (onFlashCleared)
                            onFlashCleared();
                        }
                      });
}

double MeetingTranscriptSectionModel::flashOpacity() const {
  if (!flashingSegmentID_)
    return 0;
  // At 0.6 s t is 0.5 and the opacity 0.09. The clamp holds the result at 0 between the end of the
  // fade at 1.2 s and the clear at 1.25 s.
  const double t = toSeconds(clock_.now() - flashStart_) / flashFadeSeconds;
  return flashStartOpacity * (1 - std::clamp(t, 0.0, 1.0));
}

} // namespace orv

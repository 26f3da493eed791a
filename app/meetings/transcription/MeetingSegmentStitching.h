#pragma once

#include "app/meetings/transcription/MeetingSegment.h"
#include "app/meetings/transcription/TranscriptStitcher.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Joining the windows of one meeting track: the words two overlapping windows both heard are
// kept once, and segments that repeat their neighbour are dropped.
namespace orv::MeetingSegmentStitching {

struct SegmentTokens {
  std::vector<TranscriptStitcher::Token> tokens;
  std::vector<size_t> owners; // for each token, the position of its segment
};

struct SeamCut {
  int keepBefore = 0; // tokens of the earlier list before this index stay
  int keepFrom = 0;   // tokens of the later list from this index on stay
  bool operator==(const SeamCut&) const = default;
};

struct StitchedPair {
  std::vector<MeetingSegment> head; // final
  std::vector<MeetingSegment> tail; // still open to the window after
};

// One window's track: its start offset and its segments, none when the track failed.
using WindowTrack = std::pair<double, std::optional<std::vector<MeetingSegment>>>;

SegmentTokens segmentTokens(const std::vector<MeetingSegment>& segments);
std::optional<SeamCut> seamCut(const std::vector<TranscriptStitcher::Token>& earlier,
                               const std::vector<TranscriptStitcher::Token>& later);
StitchedPair stitchWindowPair(const std::vector<MeetingSegment>& prev,
                              const std::vector<MeetingSegment>& next, double boundary);
std::vector<MeetingSegment> stitchTrack(std::vector<WindowTrack> windows);
std::string repeatKey(const std::string& text);
std::vector<MeetingSegment> dropRepeatedSegments(const std::vector<MeetingSegment>& segments);

} // namespace orv::MeetingSegmentStitching

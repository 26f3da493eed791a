/*
 * Updates the segment list in place by a linear search for the ID, so a revised segment keeps its
 * position.
 */
#include "app/meetings/MeetingReconciler.h"

#include <algorithm>

namespace orv {

void MeetingReconciler::fold(const MeetingTranscriptUpdate& update) {
  auto same = std::find_if(segments.begin(), segments.end(),
                           [&](const auto& s) { return s.id == update.segment.id; });
  if (same == segments.end())
    segments.push_back(update.segment);
  else
    *same = update.segment;
}

} // namespace orv

#pragma once

#include "common/MeetingInsight.h"
#include "common/MeetingInsightOp.h"

#include <cstdint>
#include <vector>

namespace orv {

// The actions and decisions of one live meeting and the batches of insight operations applied
// to them. Near-duplicate proposals are folded into the insight they repeat, insights the user
// locked keep their text and status, and every accepted batch advances `revision`. A value
// owned by the session; nothing is ever removed from it.
class MeetingInsightStore {
public:
  std::vector<MeetingInsight> insights; // in arrival order, withdrawn ones included
  int64_t revision = 0;

  // Applies `ops`, computed against `baseRevision`, at `nowMs` on the meeting clock, and sets
  // `revision` to baseRevision + 1. Throws MeetingLiveError::staleRevision (changing nothing)
  // when `baseRevision` is not `revision`. Unusable operations are skipped.
  void apply(int64_t baseRevision, const std::vector<MeetingInsightOp>& ops, int64_t nowMs);

  bool operator==(const MeetingInsightStore&) const = default;

private:
  void withdraw(const MeetingInsightOp& op);
  void upsert(const MeetingWireInsight& proposal, int64_t nowMs);
  MeetingInsight* find(const std::string& id);
  MeetingInsight* nearDuplicate(const MeetingWireInsight& proposal);
};

} // namespace orv

/*
 * Normalises one follow-up action from a meeting answer and drops a due time that is unsupported
 * or redundant. Losing the due time keeps the action; an empty task discards it.
 */
#include "app/dictation/text/MeetingActionTidy.h"

#include "app/dictation/text/OutputRepairs.h"
#include "app/dictation/text/WordTokens.h"
#include "base/TextFolding.h"

#include <unordered_set>

namespace orv::OnDeviceStyler {

std::optional<MeetingAction> tidyMeetingAction(const MeetingAction& action,
                                               const std::vector<std::string>& clauses) {
  MeetingAction out;
  out.task = cleanItem(action.task);
  // Tested after cleaning, so a task that cleans down to nothing is dropped too.
  if (out.task.empty())
    return std::nullopt;
  out.owner = cleanItem(action.owner);
  const std::string lowerOwner = TextFolding::lowercased(out.owner);
  if (lowerOwner == "i" || lowerOwner == "me" || lowerOwner == "myself" || lowerOwner == "speaker")
    out.owner = "Me";
  out.due = cleanItem(action.due);
  if (!out.due.empty()) {
    const auto taskWords = wordTokens(out.task);
    const std::unordered_set<std::string> inTask(taskWords.begin(), taskWords.end());
    // With the task "call Ana on Friday", a due time of "Friday" adds nothing and is cleared. A
    // due time without any words leaves this true and is cleared as well.
    bool allInTask = true;
    for (const auto& w : wordTokens(out.due))
      allInTask = allInTask && inTask.count(w) > 0;
    if (!detailWasSaid(out.due, out.task + " " + out.owner, clauses) || allInTask)
      out.due.clear();
  }
  return out;
}

} // namespace orv::OnDeviceStyler

#pragma once

#include "app/dictation/text/MeetingAction.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::OnDeviceStyler {

// One action of a meeting answer cleaned: the task and owner tidied ("I" and "me" become "Me"),
// and a due time kept only when it was said with that task. Nothing when the task is empty.
std::optional<MeetingAction> tidyMeetingAction(const MeetingAction& action,
                                               const std::vector<std::string>& clauses);

} // namespace orv::OnDeviceStyler

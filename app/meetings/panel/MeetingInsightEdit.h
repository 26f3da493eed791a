#pragma once

#include "common/MeetingInsight.h"

#include <functional>
#include <string>

namespace orv {

// The edit mode of one action card: begins from the insight's text; Return commits the trimmed
// text (a blank one is dropped) and leaves edit mode; Escape drops what was typed.
struct MeetingInsightEdit {
  bool isEditing = false;
  std::string editText;

  void begin(const MeetingInsight& insight);
  // Calls `edit` with the insight's ID and the trimmed text unless it is blank.
  void commit(const MeetingInsight& insight,
              const std::function<void(const std::string&, const std::string&)>& edit);
  void cancel(const MeetingInsight& insight);
};

} // namespace orv

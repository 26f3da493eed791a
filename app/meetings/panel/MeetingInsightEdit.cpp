/*
 * Keeps the typed text apart from the insight until commit passes it to the callback.
 */
#include "app/meetings/panel/MeetingInsightEdit.h"

#include "base/TextTrimming.h"

namespace orv {

void MeetingInsightEdit::begin(const MeetingInsight& insight) {
  editText = insight.text;
  isEditing = true;
}

void MeetingInsightEdit::commit(
    const MeetingInsight& insight,
    const std::function<void(const std::string&, const std::string&)>& edit) {
  const auto text = TextTrimming::trimmed(editText);
  if (!text.empty() && edit)
    edit(insight.id, text);
  // Edit mode ends even when the text was blank or there is no callback.
  isEditing = false;
}

void MeetingInsightEdit::cancel(const MeetingInsight& insight) {
  editText = insight.text;
  isEditing = false;
}

} // namespace orv

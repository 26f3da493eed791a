#pragma once

#include "app/backend/IntentsExtractResponse.h"
#include "app/dictation/destination/MeetingAction.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One read-only card of a note intent preview: a draft's title, its confidence line and the
// rows of its kind, in order.
struct NoteIntentDraftCard {
  struct Row {
    std::optional<std::string> label; // none: a body text standing alone
    std::string value;
    bool isWarning = false; // the amber "Confirm AM/PM" label
    bool operator==(const Row&) const = default;
  };

  std::string title;
  std::string confidence; // "Confidence not provided", "High confidence", "Low confidence"
  bool isLowConfidence = false;
  std::vector<Row> rows;

  bool operator==(const NoteIntentDraftCard&) const = default;

  // The cards of one app's drafts, in the order of the intents' lists; none for other apps.
  static std::vector<NoteIntentDraftCard> draftRows(const IntentsExtractResponse& intents,
                                                    MeetingAction::App app);
  // A time text in the user's abbreviated date and short time, or the text as written when it
  // does not parse.
  static std::string displayTime(const std::string& text);
};

} // namespace orv

#pragma once

#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "base/Clock.h"

#include <optional>
#include <string>

namespace orv {

// The rules of a follow-up action's draft editors: which editor an app gets, how the event
// times move, and the one-line notices and notes under the fields.
struct FollowUpDraftEditing {
  using Draft = MeetingActionRunner::Draft;
  enum class Editor { email, event, reminder, message };

  // Chosen by the app alone.
  static Editor editorFor(MeetingAction::App app);
  // A new start keeps the event's length (a zero or negative length becomes zero); either
  // write makes the times the user's own.
  static void writeStart(Draft& draft, WallTime start);
  // An end before the start becomes the start.
  static void writeEnd(Draft& draft, WallTime end);
  // Blank when only white space other than line breaks is left after trimming both ends.
  static bool isBlankRecipient(const std::string& recipient);
  // The notice under an e-mail's To field: only while the recipient is blank and the resolver
  // reports a problem.
  static std::optional<std::string> recipientNotice(const std::string& recipient,
                                                    const RecipientResolver::Resolution& found);
  // The line ending the e-mail and message editors; none for events and reminders.
  static std::optional<std::string> closingNote(MeetingAction::App app);
  // The sample address of an empty To field.
  static constexpr const char* recipientPlaceholder = "name@example.com";
  static constexpr const char* placeholderTimeNotice =
      "No time was said, so this is a placeholder. Move it and it is yours.";
};

} // namespace orv

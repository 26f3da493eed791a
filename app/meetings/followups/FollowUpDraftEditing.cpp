/*
 * Holds the stateless rules behind the follow-up draft editors: which editor an app gets, how
 * start and end move together, and which text appears under the fields. The texts rest on the
 * other rules, closingNote on editorFor and recipientNotice on isBlankRecipient. Only the two
 * write functions change what they are given.
 */
#include "app/meetings/followups/FollowUpDraftEditing.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace orv {

FollowUpDraftEditing::Editor FollowUpDraftEditing::editorFor(MeetingAction::App app) {
  using App = MeetingAction::App;
  switch (app) {
  case App::gmail:
  case App::outlook:
    return Editor::email;
  case App::calendar:
    return Editor::event;
  case App::reminders:
    return Editor::reminder;
  // An app without a case of its own, unknown included, gets the copy-and-paste editor.
  default:
    return Editor::message;
  }
}

void FollowUpDraftEditing::writeStart(Draft& draft, WallTime start) {
  // The length must be read before the start is overwritten. An event from 9:00 to 10:00 moved to
  // 11:30 then ends at 12:30.
  const auto length = draft.end - draft.start;
  draft.start = start;
  draft.end = length > WallTime::duration::zero() ? start + length : start;
  draft.isPlaceholderTime = false;
}

void FollowUpDraftEditing::writeEnd(Draft& draft, WallTime end) {
  draft.end = std::max(end, draft.start);
  draft.isPlaceholderTime = false;
}

bool FollowUpDraftEditing::isBlankRecipient(const std::string& recipient) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(recipient);
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    // ICU counts these line breaks as white space too, so they are ruled out first: a tab is
    // blank, a newline is not, and empty text is.
    const bool lineBreak =
        c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
    if (lineBreak || !u_isUWhiteSpace(c))
      return false;
    i += U16_LENGTH(c);
  }
  return true;
}

std::optional<std::string>
FollowUpDraftEditing::recipientNotice(const std::string& recipient,
                                      const RecipientResolver::Resolution& found) {
  if (!isBlankRecipient(recipient) || !found.problem)
    return std::nullopt;
  using Kind = RecipientResolver::Problem::Kind;
  const std::string& name = found.displayName;
  switch (found.problem->kind) {
  case Kind::ambiguous:
    return std::to_string(found.problem->count) + " people in Contacts match " + name +
           ", so type the right address.";
  case Kind::noName:
    return "Nobody was named in the meeting, so type the address.";
  case Kind::noAccess:
    return "Contacts access is off, so the address could not be looked up.";
  case Kind::notFound:
    return name + " is not in Contacts, so type the address.";
  case Kind::noAddress:
    return "Contacts has no email address for " + name + ".";
  }
  // Reached only by a kind without a case above, which shows no notice.
  return std::nullopt;
}

std::optional<std::string> FollowUpDraftEditing::closingNote(MeetingAction::App app) {
  switch (editorFor(app)) {
  case Editor::email:
    return "Saved as a draft. Nothing is sent until you send it.";
  case Editor::message:
    // An unknown app has nothing to open, so the text promises just the copy.
    if (app == MeetingAction::App::unknown)
      return "Copied to the clipboard for you to paste.";
    return "Copied, and " + MeetingAction::displayName(app) + " opens for you to paste it in.";
  default:
    return std::nullopt;
  }
}

} // namespace orv

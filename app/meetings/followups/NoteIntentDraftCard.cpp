/*
 * Turns one app's drafts into cards of ready display text. draftRows picks the list and the
 * builder for the app, and cardsOf runs the builder over each draft. A builder starts from
 * cardWith and then appends rows, so the order of its statements is the order on the card. Times
 * pass through displayTime, which falls back to the text it was given.
 */
#include "app/meetings/followups/NoteIntentDraftCard.h"

#include "base/InternetDateTime.h"
#include "base/LocalDateTimeText.h"

#include <algorithm>

namespace orv {
namespace {

using Card = NoteIntentDraftCard;
using Row = NoteIntentDraftCard::Row;

Card cardWith(std::string title, const std::optional<ExtractionConfidence>& confidence) {
  Card card;
  card.title = std::move(title);
  // Without a confidence the card gets its own wording, and isLowConfidence keeps its default of
  // false.
  if (!confidence) {
    card.confidence = "Confidence not provided";
  } else {
    card.isLowConfidence = *confidence == ExtractionConfidence::low;
    card.confidence = card.isLowConfidence ? "Low confidence" : "High confidence";
  }
  return card;
}

// A missing value leaves the row out, while a value that is present but empty still makes one.
void addRow(Card& card, std::string label, const std::optional<std::string>& value) {
  if (value)
    card.rows.push_back({std::move(label), *value});
}

void addSendTime(Card& card, const std::optional<std::string>& sendAt) {
  if (sendAt)
    addRow(card, "Proposed send time", Card::displayTime(*sendAt));
}

Card emailCard(const ExtractedEmailDraft& d) {
  Card card = cardWith(d.subject, d.confidence);
  addRow(card, "To", d.toName);
  addRow(card, "Email hint", d.usableEmailHint());
  // Added directly because addRow needs a label and a body has none.
  card.rows.push_back({std::nullopt, d.body});
  addSendTime(card, d.sendAt);
  if (d.attachInvoice)
    addRow(card, "Invoice requested", d.attachInvoice->reference);
  return card;
}

// Serves WhatsApp and SMS drafts, which share these field names. A message has no subject, so the
// recipient makes the title.
template <class Message> Card messageCard(const Message& d) {
  Card card = cardWith("To " + d.toName, d.confidence);
  addRow(card, "Phone hint", d.toPhoneHint);
  card.rows.push_back({std::nullopt, d.body});
  addSendTime(card, d.sendAt);
  return card;
}

Card eventCard(const CanonicalCalendarEvent& e) {
  Card card = cardWith(e.title, e.confidence);
  // Missing flags become an empty list, so the search and the loop below need no separate check.
  const auto flags = e.ambiguityFlags.value_or(std::vector<std::string>{});
  // This flag becomes a warning above all other rows, and the loop at the end skips it so that it
  // is not shown twice.
  if (std::find(flags.begin(), flags.end(), "time_of_day") != flags.end())
    card.rows.push_back({std::nullopt, "Confirm AM/PM", true});
  addRow(card, "Proposed start", Card::displayTime(e.startAt));
  addRow(card, "Proposed end", Card::displayTime(e.endAt));
  addRow(card, "Location", e.location);
  if (!e.attendees.empty()) {
    std::string joined;
    // The comma goes before each name once there is text, giving "Ann, Bob" with none at the end.
    for (const auto& name : e.attendees)
      joined += (joined.empty() ? "" : ", ") + name;
    addRow(card, "Attendees", joined);
  }
  if (e.description)
    card.rows.push_back({std::nullopt, *e.description});
  addRow(card, "From your note", e.sourceSegment);
  // Taken by value because the underscores are replaced in the copy: "end_date" would read "end
  // date".
  for (std::string flag : flags) {
    if (flag == "time_of_day")
      continue;
    std::replace(flag.begin(), flag.end(), '_', ' ');
    addRow(card, "Needs confirmation", flag);
  }
  return card;
}

Card reminderCard(const ExtractedReminder& r) {
  Card card = cardWith(r.title, r.confidence);
  addRow(card, "Due", Card::displayTime(r.dueAt));
  if (r.leadMinutes)
    addRow(card, "Advance notice", std::to_string(*r.leadMinutes) + " minutes");
  return card;
}

template <class Draft, class Make>
std::vector<Card> cardsOf(const std::vector<Draft>& drafts, Make make) {
  std::vector<Card> cards;
  for (const auto& draft : drafts)
    cards.push_back(make(draft));
  return cards;
}

} // namespace

std::vector<Card> NoteIntentDraftCard::draftRows(const IntentsExtractResponse& intents,
                                                 MeetingAction::App app) {
  using App = MeetingAction::App;
  switch (app) {
  case App::gmail:
    return cardsOf(intents.emailDrafts, emailCard);
  case App::whatsapp:
    // The message type is spelled out because it cannot be deduced from the bare template name.
    return cardsOf(intents.whatsappDrafts, messageCard<ExtractedWhatsAppDraft>);
  case App::sms:
    return cardsOf(intents.smsDrafts, messageCard<ExtractedSmsDraft>);
  case App::calendar:
    return cardsOf(intents.calendarEvents, eventCard);
  case App::reminders:
    return cardsOf(intents.reminders, reminderCard);
  default:
    return {};
  }
}

std::string NoteIntentDraftCard::displayTime(const std::string& text) {
  const auto seconds = parseInternetDateTime(text);
  if (!seconds)
    return text;
  const std::string shown = mediumDateShortTime(wallTimeFromSeconds(*seconds));
  // A time that parses but formats to nothing also falls back to the original text, so the row is
  // not left blank.
  return shown.empty() ? text : shown;
}

} // namespace orv

#pragma once

#include "app/backend/CanonicalCalendarEvent.h"
#include "app/backend/ExtractedEmailDraft.h"
#include "app/backend/ExtractedExpenseDraft.h"
#include "app/backend/ExtractedFollowUp.h"
#include "app/backend/ExtractedFormatHint.h"
#include "app/backend/ExtractedInvoiceDraft.h"
#include "app/backend/ExtractedReminder.h"
#include "app/backend/ExtractedSmsDraft.h"
#include "app/backend/ExtractedWhatsAppDraft.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the backend found to act on in a note: a note's "intents_json". The eight lists read a
// missing or null member as empty and are always written; lowConfidenceWords keeps "not sent"
// apart from "sent empty". Any bad item fails the whole object.
struct IntentsExtractResponse {
  std::vector<ExtractedReminder> reminders;
  std::vector<CanonicalCalendarEvent> calendarEvents;
  std::vector<ExtractedEmailDraft> emailDrafts;
  std::vector<ExtractedSmsDraft> smsDrafts;
  std::vector<ExtractedWhatsAppDraft> whatsappDrafts;
  std::vector<ExtractedFollowUp> followUps;
  std::vector<ExtractedInvoiceDraft> invoiceDrafts;
  std::vector<ExtractedExpenseDraft> expenseDrafts;
  std::optional<std::string> rawIntents;
  std::optional<ExtractedFormatHint> formatHint;
  std::optional<std::vector<std::string>> lowConfidenceWords;

  // The ids of each list joined with ",", the eight results joined with "|".
  std::string id() const;

  static constexpr std::string_view jsonTypeName = "IntentsExtractResponse";
  static IntentsExtractResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const IntentsExtractResponse&) const = default;
};

} // namespace orv

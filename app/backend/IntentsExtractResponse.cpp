/*
 * Gathers the backend's findings into eight typed lists and three optional members, and turns them
 * back into JSON. The lists share one decoding pattern, and id() builds a single identifier from
 * the ids of their items.
 */
#include "app/backend/IntentsExtractResponse.h"

namespace orv {
namespace {

// Works for item types whose id can be appended to a string. Ids keep list order and are not
// escaped: "a" and "b" give "a,b", and an empty list gives "".
template <class T> std::string joinedIds(const std::vector<T>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i)
      out += ',';
    out += items[i].id;
  }
  return out;
}

} // namespace

// Empty lists keep their place between the bars: one reminder "r1" and one SMS "s1" give
// "r1|||s1||||". Only ids count, so a changed title leaves the result the same.
std::string IntentsExtractResponse::id() const {
  return joinedIds(reminders) + "|" + joinedIds(calendarEvents) + "|" + joinedIds(emailDrafts) +
         "|" + joinedIds(smsDrafts) + "|" + joinedIds(whatsappDrafts) + "|" + joinedIds(followUps) +
         "|" + joinedIds(invoiceDrafts) + "|" + joinedIds(expenseDrafts);
}

IntentsExtractResponse IntentsExtractResponse::decode(const JsonReader& r) {
  IntentsExtractResponse v;
  v.reminders = r.optionalOr<std::vector<ExtractedReminder>>("reminders", {});
  v.calendarEvents = r.optionalOr<std::vector<CanonicalCalendarEvent>>("calendarEvents", {});
  v.emailDrafts = r.optionalOr<std::vector<ExtractedEmailDraft>>("emailDrafts", {});
  v.smsDrafts = r.optionalOr<std::vector<ExtractedSmsDraft>>("smsDrafts", {});
  v.whatsappDrafts = r.optionalOr<std::vector<ExtractedWhatsAppDraft>>("whatsappDrafts", {});
  v.followUps = r.optionalOr<std::vector<ExtractedFollowUp>>("followUps", {});
  v.invoiceDrafts = r.optionalOr<std::vector<ExtractedInvoiceDraft>>("invoiceDrafts", {});
  v.expenseDrafts = r.optionalOr<std::vector<ExtractedExpenseDraft>>("expenseDrafts", {});
  v.rawIntents = r.optional<std::string>("rawIntents");
  v.formatHint = r.optional<ExtractedFormatHint>("formatHint");
  // Uses optional, unlike the lists above: optionalOr would turn a missing member into an empty
  // list, which encode would then write.
  v.lowConfidenceWords = r.optional<std::vector<std::string>>("lowConfidenceWords");
  return v;
}

void IntentsExtractResponse::encode(JsonWriter& w) const {
  w.put("reminders", reminders);
  w.put("calendarEvents", calendarEvents);
  w.put("emailDrafts", emailDrafts);
  w.put("smsDrafts", smsDrafts);
  w.put("whatsappDrafts", whatsappDrafts);
  w.put("followUps", followUps);
  w.put("invoiceDrafts", invoiceDrafts);
  w.put("expenseDrafts", expenseDrafts);
  w.put("rawIntents", rawIntents);
  w.put("formatHint", formatHint);
  w.put("lowConfidenceWords", lowConfidenceWords);
}

} // namespace orv

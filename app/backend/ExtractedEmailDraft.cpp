/*
 * Converts an e-mail draft to and from JSON and filters its address hint. Decoding trims the
 * recipient's name and hint, so usableEmailHint can compare a decoded hint without handling
 * surrounding blanks itself.
 */
#include "app/backend/ExtractedEmailDraft.h"

#include "base/TextFolding.h"
#include "base/TextTrimming.h"

#include <algorithm>
#include <array>

namespace orv {

std::optional<std::string> ExtractedEmailDraft::usableEmailHint() const {
  if (!toEmailHint || toEmailHint->empty())
    return std::nullopt;
  static constexpr std::array<std::string_view, 15> generic{
      "email",   "mail",  "info",      "contact", "hello",   "admin",  "noreply", "no-reply",
      "support", "sales", "enquiries", "enquiry", "inquiry", "office", "team"};
  // Without an '@', find gives npos and substr keeps the whole text, so a bare "Support" becomes
  // "support" and is rejected too.
  auto local = TextFolding::lowercased(toEmailHint->substr(0, toEmailHint->find('@')));
  // The whole local part must match: "info" is rejected, while "info2" and "sales.uk" pass.
  if (std::find(generic.begin(), generic.end(), local) != generic.end())
    return std::nullopt;
  // Returns the hint in its stored spelling, not the lowercased copy used for the comparison.
  return toEmailHint;
}

ExtractedEmailDraft ExtractedEmailDraft::decode(const JsonReader& r) {
  ExtractedEmailDraft v;
  v.id = r.required<std::string>("id");
  v.toName = TextTrimming::trimmed(r.required<std::string>("toName"));
  if (auto hint = r.optional<std::string>("toEmailHint"))
    v.toEmailHint = TextTrimming::trimmed(*hint);
  v.subject = r.required<std::string>("subject");
  v.body = r.required<std::string>("body");
  v.sendAt = r.optional<std::string>("sendAt");
  v.attachInvoice = r.optional<ExtractedAttachInvoice>("attachInvoice");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedEmailDraft::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("toName", toName);
  w.put("toEmailHint", toEmailHint);
  w.put("subject", subject);
  w.put("body", body);
  w.put("sendAt", sendAt);
  w.put("attachInvoice", attachInvoice);
  w.put("confidence", confidence);
}

} // namespace orv

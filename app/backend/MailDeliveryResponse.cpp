/*
 * Maps the mail-delivery answer to and from its single required key, so decode never falls back on
 * the member's default.
 */
#include "app/backend/MailDeliveryResponse.h"

namespace orv {

MailDeliveryResponse MailDeliveryResponse::decode(const JsonReader& r) {
  MailDeliveryResponse v;
  v.sendsMail = r.required<bool>("sends_mail");
  return v;
}

void MailDeliveryResponse::encode(JsonWriter& w) const {
  w.put("sends_mail", sendsMail);
}

} // namespace orv

#pragma once

#include "base/StrictJson.h"

namespace orv {

// Whether the backend mails verification codes and password-reset links
// ("/api/auth/mail-delivery"). A backend that sends no mail writes codes to its log.
struct MailDeliveryResponse {
  bool sendsMail = false;

  static constexpr std::string_view jsonTypeName = "MailDeliveryResponse";
  static MailDeliveryResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MailDeliveryResponse&) const = default;
};

} // namespace orv

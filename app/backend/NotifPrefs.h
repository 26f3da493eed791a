#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The body of POST "/api/notifications": the four notice kinds the user wants. The master switch
// is not sent; crmUpdates is always false.
struct NotifPrefs {
  bool weeklyDigest = true;
  bool voiceLetter = true;
  bool weeklyTip = true;
  bool softwareUpdates = true;
  bool crmUpdates = false;

  static constexpr std::string_view jsonTypeName = "NotifPrefs";
  static NotifPrefs decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const NotifPrefs&) const = default;
};

} // namespace orv

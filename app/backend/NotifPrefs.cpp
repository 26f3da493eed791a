/*
 * Maps the notice choices to and from JSON. All five keys are required, so the members' defaults
 * matter only for a value built in code and never fill in for a missing key.
 */
#include "app/backend/NotifPrefs.h"

namespace orv {

NotifPrefs NotifPrefs::decode(const JsonReader& r) {
  NotifPrefs v;
  v.weeklyDigest = r.required<bool>("weeklyDigest");
  v.voiceLetter = r.required<bool>("voiceLetter");
  v.weeklyTip = r.required<bool>("weeklyTip");
  v.softwareUpdates = r.required<bool>("softwareUpdates");
  v.crmUpdates = r.required<bool>("crmUpdates");
  return v;
}

void NotifPrefs::encode(JsonWriter& w) const {
  w.put("weeklyDigest", weeklyDigest);
  w.put("voiceLetter", voiceLetter);
  w.put("weeklyTip", weeklyTip);
  w.put("softwareUpdates", softwareUpdates);
  w.put("crmUpdates", crmUpdates);
}

} // namespace orv

/*
 * Maps the mark to and from a flat JSON object; each key but the kind is optional as it stands, so
 * a mark written before the duration is known still decodes.
 */
#include "app/notes/UnfinishedMark.h"

namespace orv {

UnfinishedMark UnfinishedMark::decode(const JsonReader& r) {
  UnfinishedMark v;
  // Other text passes through here unchecked; UnfinishedMarkFile::read then sets aside a kind it
  // does not know.
  v.kind = r.optional<std::string>("kind").value_or("meeting"); // marks of earlier builds
  v.micURL = r.optional<std::string>("micURL");
  v.systemURL = r.optional<std::string>("systemURL");
  v.startedAt = r.optional<double>("startedAt");
  v.duration = r.optional<double>("duration");
  v.micWasSilent = r.optional<bool>("micWasSilent");
  v.micEchoCancelled = r.optional<bool>("micEchoCancelled");
  v.userId = r.optional<int64_t>("userId");
  v.pocketType = r.optional<std::string>("pocketType");
  return v;
}

void UnfinishedMark::encode(JsonWriter& w) const {
  w.put("kind", kind);
  w.put("micURL", micURL);
  w.put("systemURL", systemURL);
  w.put("startedAt", startedAt);
  w.put("duration", duration);
  w.put("micWasSilent", micWasSilent);
  w.put("micEchoCancelled", micEchoCancelled);
  w.put("userId", userId);
  w.put("pocketType", pocketType);
}

} // namespace orv

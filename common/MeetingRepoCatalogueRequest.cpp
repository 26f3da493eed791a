/*
 * Maps the catalogue request to and from a JSON object whose one required key is "roots".
 */
#include "common/MeetingRepoCatalogueRequest.h"

namespace orv {

MeetingRepoCatalogueRequest MeetingRepoCatalogueRequest::decode(const JsonReader& r) {
  MeetingRepoCatalogueRequest v;
  v.roots = r.required<std::vector<std::string>>("roots");
  return v;
}

void MeetingRepoCatalogueRequest::encode(JsonWriter& w) const {
  w.put("roots", roots);
}

} // namespace orv

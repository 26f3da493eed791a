#include "app/backend/ProfileImageResponse.h"

namespace orv {

ProfileImageResponse ProfileImageResponse::decode(const JsonReader& r) {
  ProfileImageResponse v;
  v.hasProfileImage = r.required<bool>("hasProfileImage");
  v.data = r.optional<std::string>("data");
  return v;
}

void ProfileImageResponse::encode(JsonWriter& w) const {
  w.put("hasProfileImage", hasProfileImage);
  w.put("data", data);
}

} // namespace orv

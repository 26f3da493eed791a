#include "common/MeetingJSONEncoder.h"

#include <map>
#include <type_traits>

namespace orv {

// Objects are ordered maps, so every dump writes the keys of each object in ascending order.
static_assert(
    std::is_same_v<nlohmann::json::object_t,
                   std::map<std::string, nlohmann::json, nlohmann::json::object_comparator_t>>);

std::string MeetingJSONEncoder::text(const nlohmann::json& value) {
  return escapedSlashes(value.dump());
}

std::string MeetingJSONEncoder::escapedSlashes(std::string compact) {
  size_t slash = compact.find('/');
  if (slash == std::string::npos)
    return compact;
  // Outside strings JSON has no "/", and no UTF-8 sequence holds that byte, so every one of
  // them is a character of a string.
  std::string out;
  out.reserve(compact.size() + compact.size() / 32);
  size_t from = 0;
  for (; slash != std::string::npos; slash = compact.find('/', from)) {
    out.append(compact, from, slash - from).append("\\/");
    from = slash + 1;
  }
  out.append(compact, from);
  return out;
}

MeetingJSONEncoder makeMeetingJSONEncoder() {
  return MeetingJSONEncoder();
}

const MeetingJSONEncoder& meetingJSONEncoder() {
  static const MeetingJSONEncoder shared = makeMeetingJSONEncoder();
  return shared;
}

} // namespace orv

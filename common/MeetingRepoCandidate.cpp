/*
 * Maps a repository candidate to and from a JSON object and hashes it for use in unordered
 * containers.
 */
#include "common/MeetingRepoCandidate.h"

#include "base/HashCombine.h"

namespace orv {

MeetingRepoCandidate MeetingRepoCandidate::decode(const JsonReader& r) {
  MeetingRepoCandidate v;
  v.path = r.required<std::string>("path");
  v.name = r.required<std::string>("name");
  v.aliases = r.required<std::vector<std::string>>("aliases");
  v.score = r.required<double>("score");
  return v;
}

void MeetingRepoCandidate::encode(JsonWriter& w) const {
  w.put("path", path);
  w.put("name", name);
  w.put("aliases", aliases);
  w.put("score", score);
}

} // namespace orv

// Must agree with the defaulted equality: equal candidates have to hash alike, so a member left
// out of == must be left out here too.
size_t std::hash<orv::MeetingRepoCandidate>::operator()(const orv::MeetingRepoCandidate& v) const {
  size_t seed = 0;
  orv::hashCombine(seed, v.path);
  orv::hashCombine(seed, v.name);
  for (const auto& alias : v.aliases)
    orv::hashCombine(seed, alias);
  // Adding the count marks where the run of aliases ends.
  orv::hashCombine(seed, v.aliases.size());
  // Equal scores hash alike: -0.0 == 0.0.
  orv::hashCombine(seed, v.score == 0 ? 0.0 : v.score);
  return seed;
}

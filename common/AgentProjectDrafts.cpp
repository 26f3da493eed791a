/*
 * Maps the whole preparation result to and from JSON, with the drafts nested as a list; neither
 * limits nor repeated ids are checked here.
 */
#include "common/AgentProjectDrafts.h"

namespace orv {

AgentProjectDrafts AgentProjectDrafts::decode(const JsonReader& r) {
  AgentProjectDrafts v;
  v.summary = r.required<std::string>("summary");
  v.projects = r.required<std::vector<AgentProjectDraft>>("projects");
  v.warnings = r.required<std::vector<std::string>>("warnings");
  return v;
}

void AgentProjectDrafts::encode(JsonWriter& w) const {
  w.put("summary", summary);
  w.put("projects", projects);
  w.put("warnings", warnings);
}

} // namespace orv

/*
 * Maps one drafted project to and from a JSON object, key by key, without judging the contents.
 */
#include "common/AgentProjectDraft.h"

namespace orv {

AgentProjectDraft AgentProjectDraft::decode(const JsonReader& r) {
  AgentProjectDraft v;
  v.id = r.required<std::string>("id");
  v.title = r.required<std::string>("title");
  v.prompt = r.required<std::string>("prompt");
  v.contextSources = r.required<std::vector<std::string>>("contextSources");
  v.missingContext = r.required<std::vector<std::string>>("missingContext");
  return v;
}

void AgentProjectDraft::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("title", title);
  w.put("prompt", prompt);
  // Both lists are written even when empty, because decode refuses an object that lacks either
  // key.
  w.put("contextSources", contextSources);
  w.put("missingContext", missingContext);
}

} // namespace orv

/*
 * Builds the JSON text of one chat request, with the messages in the order system, history, prompt
 * and the optional keys added only when set.
 */
#include "platform/llm/ChatRequest.h"

#include "base/Utf8.h"

namespace orv {

std::optional<std::string> ChatRequest::body() const {
  // nlohmann's dump() throws by default on a string that is not UTF-8, so these texts and each
  // turn's are checked first and the caller gets nullopt.
  if (!Utf8::isValid(model) || !Utf8::isValid(instructions) || (prompt && !Utf8::isValid(*prompt)))
    return std::nullopt;
  using Json = nlohmann::ordered_json;
  Json messages = Json::array({Json{{"role", "system"}, {"content", instructions}}});
  for (const Turn& turn : history) {
    if (!Utf8::isValid(turn.role) || !Utf8::isValid(turn.content))
      return std::nullopt;
    messages.push_back(Json{{"role", turn.role}, {"content", turn.content}});
  }
  if (prompt)
    messages.push_back(Json{{"role", "user"}, {"content", *prompt}});
  Json body = {{"model", model}, {"messages", std::move(messages)}, {"temperature", 0}};
  if (maximumTokens)
    body["max_tokens"] = *maximumTokens;
  body["stream"] = false;
  body["cache_prompt"] = true;
  if (schema)
    body["response_format"] = {
        {"type", "json_schema"},
        {"json_schema", {{"name", schema->name}, {"strict", true}, {"schema", schema->schema}}}};
  return body.dump();
}

} // namespace orv

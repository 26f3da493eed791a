/*
 * Reads the nested `error` object of a server's reply and recognises context overflow by its
 * words.
 */
#include "platform/llm/ModelErrorReply.h"

namespace orv {
namespace {

// A number, such as "code": 400, gives nullopt instead of failing the decode, so `type` can still
// be judged.
std::optional<std::string> word(const JsonReader& error, std::string_view key) {
  const auto* value = error.find(key);
  if (!value || !value->is_string())
    return std::nullopt;
  return value->get<std::string>();
}

} // namespace

bool ModelErrorReply::exceedsContext() const {
  for (const auto& w : {type, code})
    if (w == "exceed_context_size_error" || w == "context_length_exceeded")
      return true;
  return false;
}

ModelErrorReply ModelErrorReply::decode(const JsonReader& object) {
  const auto* error = object.find("error");
  // keyNotFound must not return, since *error is dereferenced next.
  if (!error || !error->is_object())
    object.keyNotFound("error");
  const JsonReader reader(*error, object.pathTo("error"));
  return {word(reader, "type"), word(reader, "code")};
}

void ModelErrorReply::encode(JsonWriter& object) const {
  JsonWriter error(object.pathTo("error"));
  error.put("type", type);
  error.put("code", code);
  object.json()["error"] = error.take();
}

} // namespace orv

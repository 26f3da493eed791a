/*
 * Composes JSON schemas from nested calls: text and list give the property schemas, object gathers
 * them, and guidedPrompt appends a finished schema to a prompt.
 */
#include "platform/llm/GeneratedSchema.h"

#include <string>

namespace orv {

GeneratedSchema::Json GeneratedSchema::text(std::string_view description) {
  Json out = {{"type", "string"}};
  if (!description.empty())
    out["description"] = std::string(description);
  return out;
}

GeneratedSchema::Json GeneratedSchema::list(Json element, std::string_view description) {
  return {{"type", "array"}, {"items", std::move(element)}, {"description", description}};
}

GeneratedSchema::Json
GeneratedSchema::object(std::vector<std::pair<std::string_view, Json>> properties) {
  Json props = Json::object();
  Json required = Json::array();
  for (auto& [name, schema] : properties) {
    props[std::string(name)] = std::move(schema);
    // Filled in the same pass as `props`, so both keep the same order. Names must be distinct: a
    // repeated one would overwrite its property yet stand twice in `required`.
    required.push_back(name);
  }
  return {{"type", "object"},
          {"properties", std::move(props)},
          {"required", std::move(required)},
          {"additionalProperties", false}};
}

std::string GeneratedSchema::guidedPrompt(const std::string& prompt, const Json& schema) {
  return prompt + "\n\nAnswer with JSON that follows this schema:\n" + schema.dump();
}

} // namespace orv

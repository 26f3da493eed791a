/*
 * Converts the models listing between JSON and structs; one entry without a string `id` fails the
 * whole listing, which judgeListing reports as "unknown".
 */
#include "platform/llm/ModelList.h"

namespace orv {

ModelList::Model ModelList::Model::decode(const JsonReader& object) {
  return {object.required<std::string>("id")};
}

void ModelList::Model::encode(JsonWriter& object) const {
  object.put("id", id);
}

ModelList ModelList::decode(const JsonReader& object) {
  return {object.required<std::vector<Model>>("data")};
}

void ModelList::encode(JsonWriter& object) const {
  object.put("data", data);
}

} // namespace orv

/*
 * Describes the list answer to the model as a JSON schema and converts the struct from and to
 * JSON. The schema, decode and encode spell the same property names, so a renamed property has to
 * change in all three.
 */
#include "app/dictation/styler/GeneratedList.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv::OnDeviceStyler {

nlohmann::ordered_json GeneratedList::schema() {
  using S = GeneratedSchema;
  return S::object(
      {{"heading", S::text("What the list is for, in the speaker's own words, keeping any verb, "
                           "day, place or person that applies to every item. Never a word that "
                           "was not said. Empty if nothing.")},
       {"items", S::list(S::text(""), "One entry per item listed, in order, each keeping every "
                                      "detail said with it: quantity, day, time, person, place, "
                                      "price.")}});
}

GeneratedList GeneratedList::decode(const JsonReader& object) {
  // Both properties are read as required; the schema therefore asks for an empty heading when
  // there is none.
  return {object.required<std::string>("heading"),
          object.required<std::vector<std::string>>("items")};
}

void GeneratedList::encode(JsonWriter& object) const {
  object.put("heading", heading);
  object.put("items", items);
}

} // namespace orv::OnDeviceStyler

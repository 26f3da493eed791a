#pragma once

#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The reply of the models listing ("/v1/models"): the identifiers of the models served.
struct ModelList {
  struct Model {
    std::string id;
    static constexpr std::string_view jsonTypeName = "Model";
    static Model decode(const JsonReader& object);
    void encode(JsonWriter& object) const;
  };
  std::vector<Model> data;

  static constexpr std::string_view jsonTypeName = "ModelList";
  static ModelList decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv

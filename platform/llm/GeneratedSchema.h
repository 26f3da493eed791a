#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// Pieces of the JSON schemas of the generated answers: every property is required and nothing
// else is allowed, so that guided generation fills in exactly these, in this order.
struct GeneratedSchema {
  using Json = nlohmann::ordered_json;
  static Json text(std::string_view description);
  static Json list(Json element, std::string_view description);
  static Json object(std::vector<std::pair<std::string_view, Json>> properties);
  // The prompt with the schema the answer must follow written after it.
  static std::string guidedPrompt(const std::string& prompt, const Json& schema);
};

} // namespace orv

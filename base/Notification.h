#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace orv {

// A named notification; `object` and `userInfo` are null when the poster gives none.
struct Notification {
  std::string name;
  nlohmann::json object;
  nlohmann::json userInfo;
};

} // namespace orv

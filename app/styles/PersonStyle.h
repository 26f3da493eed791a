#pragma once

#include <string>

namespace orv {

// A learned writing style of one person (only what destination labels need of it so far).
struct PersonStyle {
  std::string id; // canonical upper-case UUID text
  std::string name;
  bool operator==(const PersonStyle&) const = default;
};

} // namespace orv

#pragma once

#include <string>

namespace orv {

// One learnt pair of the user's style: what was said and what the user wrote.
struct StyleExample {
  std::string raw;
  std::string styled;
  bool operator==(const StyleExample&) const = default;
};

} // namespace orv

#pragma once

#include <optional>
#include <string>

namespace orv::TidyProvider {

// A cleaned text and, when one was asked for and usable, its title.
struct Output {
  std::string text;
  std::optional<std::string> title;
  bool operator==(const Output&) const = default;
};

} // namespace orv::TidyProvider

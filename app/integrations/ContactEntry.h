#pragma once

#include <optional>
#include <string>

namespace orv {

// One contact of the user's address books, as the integrations list it.
struct ContactEntry {
  std::string identifier;
  std::string firstName;              // may be empty
  std::string lastName;               // may be empty
  std::optional<std::string> email;   // the first, in the contact's order
  std::optional<std::string> phone;   // the first
  std::optional<std::string> company; // absent when empty
  std::optional<std::string> address; // the first postal address, formatted

  bool operator==(const ContactEntry&) const = default;
};

} // namespace orv

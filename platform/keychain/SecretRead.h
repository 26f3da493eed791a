#pragma once

#include <optional>
#include <string>

namespace orv {

// What a secret look-up found. "Absent" is the store's own answer that nothing is kept under
// the name; "unreadable" is every other way of not getting the value (a locked keyring or
// item, a refused or failed call, no answer in time), after which the secret may well exist.
struct SecretRead {
  enum class Status { found, absent, unreadable };

  Status status = Status::absent;
  std::string value; // only when found

  static SecretRead found(std::string value) { return {Status::found, std::move(value)}; }
  static SecretRead absent() { return {Status::absent, {}}; }
  static SecretRead unreadable() { return {Status::unreadable, {}}; }

  std::optional<std::string> valueIfFound() const {
    return status == Status::found ? std::optional<std::string>(value) : std::nullopt;
  }
};

} // namespace orv

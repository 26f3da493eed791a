#pragma once

#include "app/state/BackendFailure.h"

#include <string>

namespace orv {

// Why a stored session opened without its account record: the backend gave no answer, or its
// answer was an error. The notes list and the account row say it with these texts until the
// account loads.
struct AccountLoadFailure {
  enum class Kind { unreachable, refused };
  Kind kind = Kind::unreachable;
  std::string detail; // the failed call's own text

  static AccountLoadFailure of(const BackendFailure& failure);

  // The notes list's empty state.
  std::string title() const;
  std::string message() const;
  // The account row in place of the e-mail address.
  std::string accountLine() const;

  bool operator==(const AccountLoadFailure&) const = default;
};

} // namespace orv

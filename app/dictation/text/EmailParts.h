#pragma once

#include <optional>
#include <string>

namespace orv::OnDeviceStyler {

// The e-mail frame of one take.
struct EmailParts {
  std::optional<std::string> greeting;   // as written, punctuation included ("Hi Sam,")
  std::string body;                      // the spoken body between greeting and sign-off
  std::optional<std::string> signOff;    // first letter upper-cased, no punctuation
  std::optional<std::string> signedName; // words said after the sign-off, capitalised

  bool operator==(const EmailParts&) const = default;
};

} // namespace orv::OnDeviceStyler

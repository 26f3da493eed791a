#pragma once

#include <string>
#include <string_view>

namespace orv {

// The person behind the operating system's account, as far as it tells.
class SystemAccount {
public:
  // The full name of the account (the first field of its GECOS entry, trimmed); empty when it
  // has none or the entry only repeats the login name ("root").
  static std::string fullName();
  static std::string fullNameFrom(std::string_view gecos, std::string_view login);
};

} // namespace orv

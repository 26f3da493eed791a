#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace orv {

// Who a client is, where the server counts per client (mail, new accounts, the bodies of
// routes without an account). Off this machine a client is its address. On this machine every
// client comes from a loopback address, and any local user may bind any of 127.0.0.0/8 or use
// ::1, so there a client is its local user, whatever address it came from; one whose user the
// kernel did not name shares a single place with every other such client.
struct ClientName {
  static constexpr const char* unknownLocalUser = "local user unknown";

  static bool isLoopback(std::string_view address);
  // "203.0.113.7", "local user 1000" or "local user unknown".
  static std::string of(const std::string& address, std::optional<uid_t> localUser);
};

} // namespace orv

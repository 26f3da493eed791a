#include "server/ClientName.h"

namespace orv {

bool ClientName::isLoopback(std::string_view address) {
  // IPv4-mapped addresses reach here as IPv4 text.
  return address.starts_with("127.") || address == "::1";
}

std::string ClientName::of(const std::string& address, std::optional<uid_t> localUser) {
  if (!isLoopback(address))
    return address;
  return localUser ? "local user " + std::to_string(*localUser) : unknownLocalUser;
}

} // namespace orv

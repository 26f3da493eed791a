#include "server/ClientName.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// On loopback a client is its local user, whatever address of 127.0.0.0/8 or ::1 it uses, and
// all whose user is not known are one; elsewhere it is its address, user or not.
TEST(ClientNameTest, OnLoopbackAClientIsItsLocalUserElsewhereItsAddress) {
  struct Case {
    const char* address;
    std::optional<uid_t> user;
    const char* client;
  } cases[] = {
      {"127.0.0.1", 1000, "local user 1000"},
      {"127.45.6.201", 1000, "local user 1000"},
      {"::1", 1000, "local user 1000"},
      {"127.0.0.1", 0, "local user 0"},
      {"127.0.0.9", std::nullopt, "local user unknown"},
      {"::1", std::nullopt, "local user unknown"},
      {"203.0.113.7", std::nullopt, "203.0.113.7"},
      {"2001:db8::1", std::nullopt, "2001:db8::1"},
      {"::", std::nullopt, "::"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClientName::of(c.address, c.user), c.client) << c.address;
}

} // namespace
} // namespace orv

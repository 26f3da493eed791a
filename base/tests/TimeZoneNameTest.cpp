/*
 * Checks that the zone name follows TZ as it stands at the moment of each call, and that a TZ
 * naming no known zone gives the system's zone.
 */
#include "base/TimeZoneName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace orv;

namespace {
// Puts TZ back when the test's scope ends, also after a failed assertion; a variable that was
// unset is unset again, not left empty.
class TzGuard {
public:
  TzGuard() {
    if (const char* tz = std::getenv("TZ"))
      saved_ = tz;
  }
  ~TzGuard() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
  }

private:
  std::optional<std::string> saved_;
};
} // namespace

TEST(TimeZoneName, HonoursTzAndReadsItAnewEachTime) {
  TzGuard guard;
  struct Case {
    const char* tz;
    const char* name;
  };
  const Case cases[] = {
      {"America/New_York", "America/New_York"},
      {":Europe/Berlin", "Europe/Berlin"},
      {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
      {"UTC", "UTC"},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    EXPECT_EQ(TimeZoneName::current(), c.name) << c.tz;
  }
}

TEST(TimeZoneName, UnknownTzFallsBackToTheSystemZone) {
  TzGuard guard;
  unsetenv("TZ");
  auto system = TimeZoneName::current();
  EXPECT_TRUE(TimeZoneName::isKnown(system)) << system;
  setenv("TZ", "Not/AZone", 1);
  EXPECT_EQ(TimeZoneName::current(), system);
}

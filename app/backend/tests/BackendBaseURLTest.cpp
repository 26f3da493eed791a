#include "app/backend/BackendBaseURL.h"
#include "app/backend/BackendAddress.h"

#include <gtest/gtest.h>

#include <optional>

namespace orv {
namespace {

TEST(BackendBaseURL, EnvironmentValueOverridesOnlyWithAPermittedAddress) {
  using Code = BackendURLRefusal::Code;
  const std::string builtIn = BackendAddress::standard();
  struct Case {
    const char* value;
    std::string baseURL;
    std::optional<Code> refusal;
  } cases[] = {
      {nullptr, builtIn, std::nullopt},
      {"", builtIn, std::nullopt},
      {"http://127.0.0.1:9100/functions/v1/orvindle-api",
       "http://127.0.0.1:9100/functions/v1/orvindle-api", std::nullopt},
      {"http://localhost:9100/base/", "http://localhost:9100/base", std::nullopt},
      {"http://[::1]:9100", "http://[::1]:9100", std::nullopt},
      {"http://127.3.2.1:9100//", "http://127.3.2.1:9100", std::nullopt},
      {"https://orvindle.example.org/functions/v1/orvindle-api",
       "https://orvindle.example.org/functions/v1/orvindle-api", std::nullopt},
      {"http://orvindle.example.org/api", builtIn, Code::plainHttpToRemote},
      {"http://192.168.1.20:8787/api", builtIn, Code::plainHttpToRemote},
      {"http://localhost.example.org/api", builtIn, Code::plainHttpToRemote},
      {"ftp://127.0.0.1/api", builtIn, Code::notAnAddress},
      {"127.0.0.1:8787", builtIn, Code::notAnAddress},
      {"http://127.0.0.1:8787/a b", builtIn, Code::notAnAddress},
      {"https://orvindle.example.org/api?debug=1", builtIn, Code::queryOrFragment},
      {"http://127.0.0.1:8787/api#top", builtIn, Code::queryOrFragment},
      {"https://ada:secret@orvindle.example.org/api", builtIn, Code::carriesCredentials},
      {"http://ada@127.0.0.1:8787/api", builtIn, Code::carriesCredentials},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    auto choice = BackendBaseURL::choose(c.value);
    EXPECT_EQ(choice.baseURL, c.baseURL);
    EXPECT_EQ(choice.fromEnvironment, !c.refusal && c.value && *c.value);
    ASSERT_EQ(choice.refusal.has_value(), c.refusal.has_value());
    if (c.refusal) {
      EXPECT_EQ(choice.refusal->code, *c.refusal);
      EXPECT_FALSE(choice.refusal->description().empty());
      // The refusal never repeats the value, which may hold a password.
      EXPECT_EQ(choice.refusal->description().find("secret"), std::string::npos);
    }
  }
}

} // namespace
} // namespace orv

/*
 * Starts a server process on port 0, waits for the port it reports, and only then signs the
 * account up through it; start() must have set the port before url() gives a usable address.
 */
#include "app/shell/views/tests/SignedUpBackend.h"

#include "app/backend/testing/OnboardedSignUp.h"

#include <gtest/gtest.h>

namespace orv::testing {

void SignedUpBackend::start(const std::filesystem::path& folder) {
  server = std::make_unique<test::ServerProcess>(
      std::vector<std::string>{"--port", "0", "--db", (folder / "db.sqlite3").string(),
                               "--argon2-ops", "1", "--argon2-mem", "8192"},
      folder);
  auto given = server->waitForPort();
  ASSERT_TRUE(given) << server->output();
  port = *given;
  token = onboardedSignUp(port, apiPath);
  ASSERT_FALSE(token.empty()) << server->output();
}

std::string SignedUpBackend::url() const {
  return "http://127.0.0.1:" + std::to_string(port) + apiPath;
}

} // namespace orv::testing

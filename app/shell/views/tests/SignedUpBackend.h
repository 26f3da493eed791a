#pragma once

#include "server/tests/ServerProcess.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orv::testing {

// The backend of the tests that run the whole application: a real `orvindle-server` on
// 127.0.0.1 with its database in a folder of the test's, and a signed-up account whose
// onboarding is done.
struct SignedUpBackend {
  static constexpr const char* apiPath = "/functions/v1/orvindle-api";

  std::unique_ptr<test::ServerProcess> server;
  int port = 0;
  std::string token; // the account's session token

  // Starts the server with its database at `folder`/db.sqlite3 and signs the account up; a
  // failure is the test's (call it under ASSERT_NO_FATAL_FAILURE).
  void start(const std::filesystem::path& folder);
  // Where the application reaches it (ORVINDLE_BACKEND_URL).
  std::string url() const;
};

} // namespace orv::testing

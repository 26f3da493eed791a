/*
 * Starts the real application with ORVINDLE_BACKEND_URL set and checks, from its output and a stub
 * server's record, which address it takes. One test seeds a session token and expects the restore
 * request at the stub; the other gives an address with credentials and expects the built-in one
 * instead.
 */
#include "AppProcess.h"
#include "StubServer.h"

#include "app/backend/KeychainManager.h"
#include "platform/keychain/FileSecretStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using orv::testing::AppProcess;
using orv::testing::StubServer;
using namespace std::chrono_literals;

// The process id keeps runs side by side apart, and what an earlier run left under the same name
// is removed first.
fs::path freshHome(const std::string& name) {
  fs::path home = fs::temp_directory_path() / ("orv-backend-" + name + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  return home;
}

TEST(BackendAddressLaunch, EnvironmentAddressIsWhereTheSessionRestoreGoes) {
  StubServer server;
  fs::path home = freshHome("override");
  // Stored before the launch, since the restore sends this token as its bearer.
  orv::FileSecretStore secrets(home / "XDG_DATA_HOME" / "OrvindleMac" / "Keychain");
  ASSERT_TRUE(secrets.store(orv::SecretLocation::standard, ORV_BUNDLE_ID,
                            orv::KeychainManager::tokenKey, "token-7"));
  // Not the built-in port; a trailing slash is dropped.
  AppProcess app(home, {}, {{"ORVINDLE_BACKEND_URL", server.baseUrl() + "/"}});
  ASSERT_GT(app.pid, 0);
  EXPECT_TRUE(
      app.readUntil("[Backend] Using " + server.baseUrl() + " from ORVINDLE_BACKEND_URL.", 60s))
      << app.output;
  // The log line can come before the request, so poll for up to a minute (600 x 100 ms).
  for (int i = 0; i < 600 && server.paths().empty(); ++i)
    std::this_thread::sleep_for(100ms);
  // Comparing the whole list also fails on a second request or a doubled slash.
  EXPECT_EQ(server.paths(),
            std::vector<std::string>{std::string(StubServer::apiBase) + "/api/auth/me"});
  EXPECT_EQ(server.authorizations(), std::vector<std::string>{"Bearer token-7"});
  app.stop(); // before its folders go
  fs::remove_all(home);
}

TEST(BackendAddressLaunch, RefusedAddressIsReportedAtStart) {
  fs::path home = freshHome("refused"); // no token: nothing is sent anywhere
  AppProcess app(home, {}, {{"ORVINDLE_BACKEND_URL", "http://ada:pw@orvindle.example.org/api"}});
  ASSERT_GT(app.pid, 0);
  ASSERT_TRUE(app.readUntil("Using the built-in address", 60s)) << app.output;
  EXPECT_NE(app.output.find("[Backend] ORVINDLE_BACKEND_URL is refused: "), std::string::npos)
      << app.output;
  // The refusal must not repeat the address's user name and password.
  EXPECT_EQ(app.output.find("ada:pw"), std::string::npos) << app.output;
  app.stop(); // before its folders go
  fs::remove_all(home);
}

} // namespace

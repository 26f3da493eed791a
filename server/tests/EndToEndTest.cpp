#include "server/ServerConfig.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

using nlohmann::json;

// A small JSON client of the backend, speaking what the application sends.
class Backend {
public:
  explicit Backend(int port) : http_("127.0.0.1", port) {
    // Generous limits: the machine running the tests may be busy.
    http_.set_connection_timeout(10);
    http_.set_read_timeout(30);
  }
  struct Reply {
    int status = 0;
    std::string body;
    json value() const { return json::parse(body, nullptr, false); }
  };
  Reply call(const std::string& method, const std::string& path, const std::string& token,
             const std::optional<json>& body = std::nullopt) {
    httplib::Headers h{{"Accept", "application/json"}};
    if (!token.empty())
      h.emplace("Authorization", "Bearer " + token);
    std::string p = std::string(ServerConfig::basePath) + path;
    std::string text = body ? body->dump() : std::string();
    httplib::Result r = method == "GET"   ? http_.Get(p, h)
                        : method == "PUT" ? http_.Put(p, h, text, "application/json")
                        : method == "POST"
                            ? (body ? http_.Post(p, h, text, "application/json") : http_.Post(p, h))
                            : http_.Delete(p, h);
    if (!r)
      return {};
    return {r->status, r->body};
  }

private:
  httplib::Client http_;
};

class EndToEndTest : public ::testing::Test {
protected:
  std::unique_ptr<test::ServerProcess> startServer() {
    auto server = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        folder.path());
    auto port = server->waitForPort();
    EXPECT_TRUE(port) << server->output();
    backend = std::make_unique<Backend>(port.value_or(0));
    return server;
  }

  test::TempFolder folder;
  std::unique_ptr<Backend> backend;
};

TEST_F(EndToEndTest, AccountAndNotesRoundTripAgainstARunningServer) {
  auto server = startServer();
  auto& b = *backend;

  auto signup = b.call("POST", "/api/auth/signup", "",
                       json{{"email", "Ann@Example.com "},
                            {"password", "Passw0rd"},
                            {"name", "Ann"},
                            {"accepted_terms", true}});
  ASSERT_EQ(signup.status, 201) << signup.body;
  // The code reaches the log through a pipe: wait for the line, then read it.
  EXPECT_TRUE(
      server->waitForLine("[Verification] code for ann@example.com", std::chrono::seconds(10)));
  EXPECT_EQ(server->lastCode().size(), 6u);

  auto login = b.call("POST", "/api/auth/login", "",
                      json{{"email", "ann@example.com"}, {"password", "Passw0rd"}});
  ASSERT_EQ(login.status, 200);
  std::string token = login.value()["token"];

  auto me = b.call("GET", "/api/auth/me", token);
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.value()["user"]["email"], "ann@example.com");

  std::vector<int64_t> ids;
  for (const char* text : {"first take", "second take", "third take"}) {
    auto created = b.call("POST", "/api/notes", token,
                          json{{"transcript", text}, {"platform", "macos"}, {"timezone", "UTC"}});
    ASSERT_EQ(created.status, 201) << created.body;
    ids.push_back(created.value()["note"]["id"]);
  }
  auto updated = b.call("PUT", "/api/notes/" + std::to_string(ids[0]), token,
                        json{{"enhanced_text", "First take."}, {"timezone", "UTC"}});
  ASSERT_EQ(updated.status, 200);
  EXPECT_EQ(updated.value()["note"]["enhanced_text"], "First take.");
  EXPECT_EQ(b.call("GET", "/api/notes", token).value()["notes"].size(), 3u);

  EXPECT_EQ(b.call("DELETE", "/api/notes/" + std::to_string(ids[2]), token).status, 200);
  auto bulk = b.call("POST", "/api/notes/bulk-delete", token, json{{"note_ids", {ids[1]}}});
  ASSERT_EQ(bulk.status, 200);
  EXPECT_EQ(bulk.value()["deleted_count"], 1);
  auto left = b.call("GET", "/api/notes", token).value()["notes"];
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id"], ids[0]);

  // A second account sees nothing of the first and cannot touch it.
  auto bob =
      b.call("POST", "/api/auth/signup", "",
             json{{"email", "bob@example.com"}, {"password", "Passw0rd"}, {"accepted_terms", true}})
          .value()["token"]
          .get<std::string>();
  EXPECT_TRUE(b.call("GET", "/api/notes", bob).value()["notes"].empty());
  EXPECT_EQ(b.call("DELETE", "/api/notes/" + std::to_string(ids[0]), bob).status, 404);

  auto logout = b.call("POST", "/api/auth/logout", token);
  ASSERT_EQ(logout.status, 200);
  auto dead = b.call("GET", "/api/notes", token);
  EXPECT_EQ(dead.status, 401);
  EXPECT_EQ(dead.body, "");

  // Everything survives a restart of the server.
  EXPECT_EQ(server->stop(), 0);
  server = startServer();
  auto again = backend->call("POST", "/api/auth/login", "",
                             json{{"email", "ann@example.com"}, {"password", "Passw0rd"}});
  ASSERT_EQ(again.status, 200);
  auto kept = backend->call("GET", "/api/notes", again.value()["token"]).value()["notes"];
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["enhanced_text"], "First take.");
  EXPECT_EQ(backend->call("GET", "/api/notes", token).status, 401);
  EXPECT_EQ(backend->call("GET", "/api/notes", bob).status, 200);
}

} // namespace
} // namespace orv

#include "app/account/AuthService.h"

#include "app/backend/tests/APIClientSupport.h"

#include <nlohmann/json.hpp>

using namespace orv;
using namespace orv::test;
using nlohmann::json;

namespace {

const std::string apiRoot = "/functions/v1/orvindle-api";
const char* authReply =
    R"({"message":"ok","user":{"id":1,"email":"ann@example.com","created_at":"2026-01-01T00:00:00Z"},"token":"t"})";

class AuthServiceTest : public BackendTest {
protected:
  void SetUp() override {
    BackendTest::SetUp();
    server.script([](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
      if (r.target.find("forgot-password") != std::string::npos)
        return {200, R"({"message":"sent"})"};
      if (r.target.find("verify-email") != std::string::npos)
        return {200, R"({"authenticated":true})"};
      return {200, authReply};
    });
  }
  template <class T> Outcome<T> run(std::function<Cancellable(AuthService::Completion<T>)> call) {
    return await<T>([&](auto done) { call(done); });
  }
  AuthService& service() {
    if (!auth)
      auth = std::make_unique<AuthService>(*client);
    return *auth;
  }
  std::unique_ptr<AuthService> auth;
};

} // namespace

TEST_F(AuthServiceTest, EachCallIsOnePostAsTheBackendExpectsIt) {
  struct Row {
    std::string name;
    std::function<bool(AuthService&)> call; // true when the reply decoded
    std::string path;
    json body;
    bool withToken = false;
  };
  auto ok = [this](auto outcome) {
    if (!outcome.ok())
      ADD_FAILURE() << APIClient::describe(outcome.error());
    return outcome.ok();
  };
  std::vector<Row> rows = {
      {"sign-up",
       [&](AuthService& s) {
         return ok(run<AuthResponse>([&](auto d) {
           return s.signup(" \tAnn@Example.COM\n", " Pass word ", std::string("  Ann \t\t Lee\n"),
                           true, d);
         }));
       },
       "/api/auth/signup",
       json({{"email", "ann@example.com"},
             {"password", " Pass word "},
             {"name", "Ann Lee"},
             {"accepted_terms", true}})},
      {"sign-up without a name",
       [&](AuthService& s) {
         return ok(run<AuthResponse>([&](auto d) {
           return s.signup("\u00A0ann@example.com\u2028", "pw", std::nullopt, false, d);
         }));
       },
       "/api/auth/signup",
       json({{"email", "ann@example.com"}, {"password", "pw"}, {"accepted_terms", false}})},
      {"sign-up with a blank name",
       [&](AuthService& s) {
         return ok(run<AuthResponse>(
             [&](auto d) { return s.signup("a@b.co", "pw", std::string(" \t\n "), true, d); }));
       },
       "/api/auth/signup",
       json({{"email", "a@b.co"}, {"password", "pw"}, {"name", ""}, {"accepted_terms", true}})},
      {"log-in",
       [&](AuthService& s) {
         return ok(run<AuthResponse>([&](auto d) { return s.login("  BOB@X.io\n", " pw ", d); }));
       },
       "/api/auth/login", json({{"email", "bob@x.io"}, {"password", " pw "}})},
      {"Google code exchange",
       [&](AuthService& s) {
         return ok(run<AuthResponse>([&](auto d) {
           return s.loginWithGoogle(" 4/0Ab ", " v ", "http://127.0.0.1:5/oauthredirect", d);
         }));
       },
       "/api/auth/google",
       json({{"code", " 4/0Ab "},
             {"code_verifier", " v "},
             {"redirect_uri", "http://127.0.0.1:5/oauthredirect"}})},
      {"password reset",
       [&](AuthService& s) {
         return ok(run<MessageResponse>(
             [&](auto d) { return s.forgotPassword(" \tAnn@Example.COM\n", d); }));
       },
       "/api/auth/forgot-password", json({{"email", " \tAnn@Example.COM\n"}})},
      {"verification",
       [&](AuthService& s) {
         return ok(run<UserResponse>([&](auto d) { return s.verifyEmail(" 123456 \n", d); }));
       },
       "/api/auth/verify-email", json({{"code", "123456"}}), true},
  };
  for (const auto& row : rows) {
    size_t before = server.count();
    ASSERT_TRUE(row.call(service())) << row.name;
    ASSERT_EQ(server.count(), before + 1) << row.name;
    auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST") << row.name;
    EXPECT_EQ(request.target, apiRoot + row.path) << row.name;
    EXPECT_EQ(request.body, row.body.dump()) << row.name; // keys in the records' order
    auto built = sentRequests().back();
    EXPECT_EQ(built.timeout, 60) << row.name;
    std::vector<std::pair<std::string, std::string>> headers{{"Accept", "application/json"}};
    if (row.withToken)
      headers.push_back({"Authorization", std::string("Bearer ") + token});
    headers.push_back({"Content-Type", "application/json"});
    EXPECT_EQ(built.headers, headers) << row.name;
  }
}

TEST_F(AuthServiceTest, VerificationWithoutATokenSendsNothing) {
  keychain.remove(KeychainManager::tokenKey);
  auto r = run<UserResponse>([&](auto d) { return service().verifyEmail("123456", d); });
  const auto* error = errorOf<NetworkError>(r);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, NetworkError::Kind::unauthorized);
  EXPECT_EQ(error->description(), "Please log in to continue");
  EXPECT_EQ(server.count(), 0u);

  // The other calls never needed one.
  auto login = run<AuthResponse>([&](auto d) { return service().login("a@b.co", "pw", d); });
  EXPECT_TRUE(login.ok());
  EXPECT_FALSE(server.requests().back().has("authorization"));
}

TEST_F(AuthServiceTest, RefusalsComeBackAsTheBackendsText) {
  server.replyAlways({401, R"({"error":"Invalid email or password"})"});
  auto r = run<AuthResponse>([&](auto d) { return service().login("a@b.co", "bad", d); });
  const auto* error = errorOf<NetworkError>(r);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description(), "Invalid email or password");
}

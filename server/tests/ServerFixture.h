/*
 * Runs a ServerRuntime on its own thread and sends it real HTTP requests from the test thread.
 * start() builds the configuration, lets the subclass adjust it, binds, and only then serves;
 * stop() undoes this, and calling the two again restarts the server on the same database file. The
 * request helpers add the base path and the bearer token and return plain copies of the replies.
 * Log lines from the server's threads are collected under a mutex, and tests read the verification
 * code from them.
 */
#pragma once

#include "base/Log.h"
#include "base/ManualClock.h"
#include "server/ServerRuntime.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace orv::test {

// An in-process server on 127.0.0.1 (a free port), a temp database and a hand-driven clock.
class ServerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // Installed before start() so that start-up lines are kept too; the lock is needed because the
    // server logs from its own threads.
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    });
    start();
  }
  void TearDown() override {
    // The sink captures this fixture, so the server's threads must have ended before it is
    // removed, and it must be removed before the log members go.
    stop();
    Log::setSink({});
  }

  // Both hooks are called from start(), not from a constructor, so a subclass's overrides take
  // effect. configure() runs after the defaults are set and can replace any of them.
  virtual std::unique_ptr<LanguageModel> makeModel() { return nullptr; }
  virtual void configure(ServerConfig&) {}

  void start() {
    ServerConfig config;
    config.port = 0;
    config.database = folder / "server.sqlite3";
    config.passwordCost = PasswordHasher::minimumCost();
    config.workerThreads = 8;
    config.maxBodyBytes = 64 * 1024;
    configure(config);
    runtime = std::make_unique<ServerRuntime>(config, clock, makeModel());
    // Binding on this thread makes the port known before the client is built and the serving
    // thread starts.
    port = runtime->bind();
    ASSERT_GT(port, 0);
    serving = std::thread([this] { runtime->run(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(10);
    client->set_read_timeout(30);
  }
  void stop() {
    // Makes a second call harmless, so a test may stop the server itself before TearDown does.
    if (!runtime)
      return;
    // The thread is inside runtime->run(), so it must be told to stop and joined before the
    // runtime is destroyed.
    runtime->stop();
    serving.join();
    runtime.reset();
  }

  static std::string path(const std::string& p) { return std::string(ServerConfig::basePath) + p; }
  // One reply, copied out of the client's result.
  struct Reply {
    int status = 0;
    std::string body;
    std::string contentType;
    // Lets tests write r->status, as they would with httplib's own result.
    const Reply* operator->() const { return this; }
    bool has_header(const std::string&) const { return !contentType.empty(); }
  };
  static Reply copy(const httplib::Result& r) {
    // A request that got no answer becomes status 0 with an empty body.
    if (!r)
      return Reply{};
    return Reply{r->status, r->body, r->get_header_value("Content-Type")};
  }

  static httplib::Headers auth(const std::string& token) {
    return token.empty() ? httplib::Headers{}
                         : httplib::Headers{{"Authorization", "Bearer " + token}};
  }
  Reply get(const std::string& p, const std::string& token = "") {
    return copy(client->Get(path(p), auth(token)));
  }
  Reply post(const std::string& p, const std::string& body, const std::string& token = "") {
    return copy(client->Post(path(p), auth(token), body, "application/json"));
  }
  Reply put(const std::string& p, const std::string& body, const std::string& token = "") {
    return copy(client->Put(path(p), auth(token), body, "application/json"));
  }
  Reply del(const std::string& p, const std::string& token = "") {
    return copy(client->Delete(path(p), auth(token)));
  }
  // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
  static nlohmann::json parsed(const Reply& r) {
    return nlohmann::json::parse(r.body, nullptr, false);
  }

  // Signs up and returns the session token.
  std::string signup(const std::string& email) {
    auto r =
        post("/api/auth/signup",
             nlohmann::json{{"email", email}, {"password", "Passw0rd"}, {"accepted_terms", true}}
                 .dump());
    EXPECT_EQ(r->status, 201) << r->body;
    return parsed(r)["token"];
  }
  int64_t createNote(const std::string& token, const std::string& transcript) {
    auto r = post("/api/notes", nlohmann::json{{"transcript", transcript}}.dump(), token);
    EXPECT_EQ(r->status, 201) << r->body;
    return parsed(r)["note"]["id"];
  }
  std::string lastVerificationCode() {
    std::lock_guard lock(logMutex_);
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
      if (it->rfind("[Verification] code for", 0) == 0)
        return it->substr(it->find(": ") + 2, 6);
    return {};
  }

  std::vector<std::string> logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  // Declared before the runtime, so the folder and the clock outlive the server that uses them.
  TempFolder folder;
  ManualClock clock;
  std::unique_ptr<ServerRuntime> runtime;
  std::thread serving;
  int port = 0;
  std::unique_ptr<httplib::Client> client;

private:
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

} // namespace orv::test

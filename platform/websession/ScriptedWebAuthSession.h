#pragma once

#include "base/Executor.h"
#include "platform/websession/WebAuthSession.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

// A browser sign-in played by a test. The sessions of one factory share a Script: the test
// reads what they were asked and ends the latest running one with a callback URL or an error.
// Completions run on the executor given to the factory.
class ScriptedWebAuthSession final : public WebAuthSession {
public:
  class Script {
  public:
    // prepareRedirect gives a loopback http redirect URI this port; other URIs stay as given.
    int port = 49152;
    bool refusePrepare = false;
    bool refuseStart = false;

    // Ends the latest running session; false when none is running.
    bool respond(std::optional<std::string> callbackURL,
                 std::optional<WebAuthSessionError> error = std::nullopt);
    bool isRunning() const;
    int sessionsMade() const;
    int cancels() const;
    std::vector<std::string> preparedRedirects() const;
    std::vector<std::string> startedURLs() const;
    std::vector<std::string> callbackSchemes() const;

  private:
    friend class ScriptedWebAuthSession;
    void end(int session, std::optional<std::string> url, std::optional<WebAuthSessionError> error);

    mutable std::mutex mutex_;
    Executor* executor_ = nullptr;
    int made_ = 0;
    int cancels_ = 0;
    int latest_ = 0;
    std::map<int, Completion> running_;
    std::vector<std::string> prepared_, started_, schemes_;
  };

  static Factory factory(std::shared_ptr<Script> script, Executor& executor);

  ScriptedWebAuthSession(std::shared_ptr<Script> script, int number);
  ~ScriptedWebAuthSession() override; // cancels, as a real session does

  std::optional<std::string> prepareRedirect(const std::string& redirectURI) override;
  bool start(const std::string& url, const std::string& callbackScheme, Completion done) override;
  void cancel() override;

private:
  std::shared_ptr<Script> script_;
  int number_;
  bool started_ = false;
};

} // namespace orv

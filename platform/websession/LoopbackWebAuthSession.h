#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "platform/websession/WebAuthSession.h"

#include <memory>
#include <string>
#include <thread>

namespace orv {

class Workspace;

// A browser sign-in for a desktop application (RFC 8252, loopback redirect): the user's default
// browser opens the authorization page and the provider redirects to a one-shot HTTP listener
// on 127.0.0.1, on a port the system picks. The listener answers only GET on the redirect's
// path, with a page telling the user to close the tab, and then stops listening; anything else
// gets a 404 and changes nothing. A browser cannot tell us that its tab was closed, so a session
// that sees no redirect ends as cancelled after `timeLimit`, or when the application cancels it.
class LoopbackWebAuthSession final : public WebAuthSession {
public:
  static constexpr Duration defaultTimeLimit = std::chrono::minutes(10);

  // `executor` runs `done` and keeps the time limit.
  LoopbackWebAuthSession(Workspace& workspace, Executor& executor,
                         Duration timeLimit = defaultTimeLimit);
  ~LoopbackWebAuthSession() override; // cancels a running session
  LoopbackWebAuthSession(const LoopbackWebAuthSession&) = delete;
  LoopbackWebAuthSession& operator=(const LoopbackWebAuthSession&) = delete;

  static Factory factory(Workspace& workspace, Executor& executor,
                         Duration timeLimit = defaultTimeLimit);
  // Sessions on the shared workspace and the main executor.
  static Factory standardFactory();

  // Takes "http://127.0.0.1[:port]/path" (no query); a missing or zero port lets the system
  // choose one. Gives the URI with the port the listener got.
  std::optional<std::string> prepareRedirect(const std::string& redirectURI) override;
  bool start(const std::string& url, const std::string& callbackScheme, Completion done) override;
  void cancel() override;

  // The page the browser shows once the redirect has arrived.
  static const std::string& closeTabPage();

  struct Listener;

private:
  Workspace& workspace_;
  Executor& executor_;
  Duration timeLimit_;
  std::shared_ptr<Listener> listener_;
  std::thread thread_;
  bool started_ = false;
};

} // namespace orv

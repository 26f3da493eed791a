#pragma once

#include "platform/websession/WebAuthSessionError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// A sign-in with an outside provider in the user's browser, ending with the provider's
// redirect back to the application. One session serves one sign-in:
//   1. prepareRedirect() claims the redirect and gives the URI to send to the provider;
//   2. start() shows the authorization page; `done` runs exactly once, on the session's
//      executor, with the callback URL or the error that ended the session.
// There is no private (ephemeral) browser session: the user's own browser and its cookies are
// used.
class WebAuthSession {
public:
  using Completion = std::function<void(std::optional<std::string> callbackURL,
                                        std::optional<WebAuthSessionError> error)>;
  using Factory = std::function<std::unique_ptr<WebAuthSession>()>;

  virtual ~WebAuthSession() = default;

  // The redirect URI the provider must use for `redirectURI` (it may gain a port); nothing
  // when it cannot be claimed.
  virtual std::optional<std::string> prepareRedirect(const std::string& redirectURI) = 0;
  // Shows `url`. `callbackScheme` is the URL scheme a custom-scheme redirect would arrive on.
  // False when the session cannot start (not prepared, started before, no browser); `done` is
  // then never called.
  virtual bool start(const std::string& url, const std::string& callbackScheme,
                     Completion done) = 0;
  // Ends a running session with `canceledLogin`; nothing once it has ended.
  virtual void cancel() = 0;
};

} // namespace orv

#pragma once

#include "app/integrations/OAuthFlowHandler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class CalendarStore;
class DesktopEntries;
class Executor;
class HttpSession;
class KeychainManager;
class SettingsStore;

// What the integration plugins and their manager work with. Every member may be left empty:
// the application's shared services and this build's provider settings then serve; tests put
// in their own stores, executors and loopback addresses.
struct IntegrationEnvironment {
  KeychainManager* keychain = nullptr; // the tokens' store
  SettingsStore* defaults = nullptr;   // the user defaults
  Executor* main = nullptr;            // where completions and change announcements run
  Executor* background = nullptr;      // blocking look-ups (the desktop calendar store)
  // The one session of the provider calls (drafts, revocation); made on first use.
  std::shared_ptr<HttpSession> http;
  // Each OAuth plugin makes its own flow handler from this.
  OAuthFlowHandler::Environment oauth;
  // The desktop calendar store the Apple calendar plugin stands on; empty: Evolution Data Server.
  std::shared_ptr<CalendarStore> calendar;
  // The installed applications' desktop files; empty: read from the XDG folders.
  std::function<DesktopEntries()> desktopEntries;

  // Provider addresses and client identifiers; empty: the build's values.
  std::optional<std::string> googleClientId, microsoftMailClientId, microsoftCalendarClientId;
  std::optional<std::string> googleAuthorizationURL, microsoftAuthorizationURL;
  std::optional<std::string> gmailAPIBase, graphAPIBase, googleRevocationURL;

  KeychainManager& keychainOrShared() const;
  SettingsStore& defaultsOrStandard() const;
  Executor& mainOrShared() const;
  Executor& backgroundOrShared() const;
  HttpSession& httpOrShared() const;
};

} // namespace orv

#pragma once

#include "app/backend/OutputType.h"
#include "app/integrations/IntegrationCategory.h"
#include "app/integrations/IntegrationConnectMode.h"
#include "app/integrations/IntegrationConnectionState.h"
#include "base/Outcome.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// A connectable calendar, mail or chat integration: one long-lived shared object per plugin,
// never copied, identified by `id`. Reading a property has no side effects and does not block.
// connect() and disconnect() are called on the main executor and complete there; a failure is
// normally an IntegrationError (a cancelled sign-in is `cancelled`). While they run the plugin
// moves its own connection state (`connecting`, then `connected`, `disconnected` or `error`).
class IntegrationPlugin {
public:
  using Completion = std::function<void(Outcome<std::monostate>)>;

  virtual ~IntegrationPlugin() = default;

  // Stable identifier, the key of persisted settings ("gmail", "google_calendar", ...).
  virtual std::string id() const = 0;
  virtual std::string displayName() const = 0;
  // A system symbol name.
  virtual std::string iconName() const = 0;
  virtual IntegrationCategory category() const = 0;
  virtual IntegrationConnectionState connectionState() const = 0;
  // One sentence on what the plugin does.
  virtual std::string description() const = 0;
  virtual IntegrationConnectMode connectMode() const = 0;
  // Short selling points, in display order.
  virtual std::vector<std::string> benefits() const = 0;
  virtual std::vector<OutputType> supportedOutputTypes() const = 0;
  // Whether this installation can connect it at all (a sign-in needs the build's client).
  virtual bool isSetUp() const { return true; }

  // Asks for permission or runs the sign-in and stores what it needs; `connected` on success.
  virtual void connect(Completion done) = 0;
  // Forgets the credentials or permission state; `disconnected` afterwards.
  virtual void disconnect(Completion done) = 0;
};

} // namespace orv

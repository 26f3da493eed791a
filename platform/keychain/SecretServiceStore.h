#pragma once

#include "base/Clock.h"
#include "platform/keychain/SecretStore.h"

#include <memory>

namespace orv {

// Secrets in the freedesktop Secret Service (GNOME Keyring, KWallet...) over libsecret, in the
// default collection. Never prompts: locked items are neither unlocked nor written, and every
// call gives up after `timeout`. Each location has its own schema, so the legacy items never
// answer a standard look-up. Calls are serialised; any thread may make them.
class SecretServiceStore final : public SecretStore {
public:
  explicit SecretServiceStore(Duration timeout = seconds(5));
  ~SecretServiceStore() override;

  // Whether a Secret Service with a default collection, locked or not, owns
  // "org.freedesktop.secrets" on the session bus. One the bus starts at its first call (an
  // installed gnome-keyring that nothing has started yet) is started to find out, within
  // `activationTimeout`. `none` only on a sure answer: no session bus, nobody owns the name and
  // the bus starts nobody for it (or its start failed), or the service has no default
  // collection; a bus or service that does not answer in time is `noAnswer`.
  static constexpr Duration activationTimeout = seconds(5);
  enum class Presence { running, none, noAnswer };
  static Presence presence(Duration timeout = seconds(2));

  // True when a Secret Service runs and its default collection exists and is unlocked.
  static bool isAvailable(Duration timeout = seconds(2));

  bool store(SecretLocation location, const std::string& service, const std::string& account,
             std::string_view secret) override;
  SecretRead find(SecretLocation location, const std::string& service,
                  const std::string& account) override;
  bool erase(SecretLocation location, const std::string& service,
             const std::string& account) override;
  std::string kind() const override { return "secret-service"; }

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace orv

#pragma once

#include "platform/keychain/SecretServiceStore.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace orv {

// The process-wide store, chosen at the first call that gets a sure answer: the Secret Service
// whenever one runs, locked or not, and the owner-only file store only where none runs at all.
// A locked Secret Service is still the one that holds the secrets: choosing the files then would
// find them absent and start new ones (a new notes cache key orphans every note sealed under
// the old one). While the session bus does not answer, nothing is chosen: reads are unreadable,
// saves and removals fail, and the next call asks again.
class SecretStoreChoice final : public SecretStore {
public:
  using Probe = std::function<SecretServiceStore::Presence()>;
  using Factory = std::function<std::unique_ptr<SecretStore>()>;

  SecretStoreChoice(Probe probe, Factory secretService, Factory files);
  // The real probe and stores: libsecret, and the files under FileSecretStore::defaultRoot().
  SecretStoreChoice();

  bool store(SecretLocation location, const std::string& service, const std::string& account,
             std::string_view secret) override;
  SecretRead find(SecretLocation location, const std::string& service,
                  const std::string& account) override;
  bool erase(SecretLocation location, const std::string& service,
             const std::string& account) override;
  // The chosen store's kind (choosing it now), "undecided" while the bus has not answered.
  std::string kind() const override;

private:
  // The chosen store, or nullptr while the bus has not answered.
  SecretStore* chosen() const;

  Probe probe_;
  Factory secretService_;
  Factory files_;
  mutable std::mutex mutex_;
  mutable std::unique_ptr<SecretStore> store_;
  mutable std::atomic<SecretStore*> chosen_{nullptr};
  mutable bool waitLogged_ = false;
};

} // namespace orv

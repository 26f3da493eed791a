#pragma once

#include "platform/keychain/SecretServiceStore.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace orv {

// The process-wide store, chosen at the first call that gets a sure answer: the Secret Service
// whenever one runs, locked or not, and the owner-only file store only where none runs at all.
// A locked Secret Service is still the one that holds the secrets: choosing the files then would
// find them absent and start new ones (a new notes cache key orphans every note sealed under
// the old one). While the session bus does not answer, nothing is chosen: reads are unreadable,
// saves and removals fail, and the next call asks again.
//
// The store a run used is remembered in `memory` (beside the settings), since the answer can
// change between runs (a keyring installed but started only later, by another program). A run
// that finds the keyring where the last one used the files moves the secrets over first, and
// uses the files once more while the keyring cannot take them (locked); one that finds no
// keyring where the last one used it chooses nothing: its secrets cannot be read yet, never
// "absent" as the empty file store would say. Without a memory (an earlier version's files), a
// file store that holds secrets counts as the last one used.
class SecretStoreChoice final : public SecretStore {
public:
  using Probe = std::function<SecretServiceStore::Presence()>;
  using Factory = std::function<std::unique_ptr<SecretStore>()>;

  // `memory`: empty, nothing is remembered.
  SecretStoreChoice(Probe probe, Factory secretService, Factory files,
                    std::filesystem::path memory = {});
  // The real probe and stores: libsecret, and the files under FileSecretStore::defaultRoot();
  // the memory is memoryFile().
  SecretStoreChoice();
  // $XDG_CONFIG_HOME/Orvindle/secret-store: "secret-service" or "file".
  static std::filesystem::path memoryFile();
  static constexpr const char* secretServiceKind = "secret-service";
  static constexpr const char* fileKind = "file";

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
  // Chooses with a sure answer of the probe; nullptr: the remembered keyring cannot be reached.
  // The mutex is held.
  SecretStore* choose(bool keyring) const;
  std::optional<std::string> recalled() const;
  void remember(const std::string& kind) const;

  Probe probe_;
  Factory secretService_;
  Factory files_;
  std::filesystem::path memory_;
  mutable std::mutex mutex_;
  mutable std::unique_ptr<SecretStore> store_;
  mutable std::atomic<SecretStore*> chosen_{nullptr};
  mutable bool waitLogged_ = false;
  mutable bool unreachableLogged_ = false;
};

} // namespace orv

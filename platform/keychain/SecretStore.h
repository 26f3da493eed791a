#pragma once

#include "platform/keychain/SecretRead.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Where a secret lives: the user's default store, or the legacy "data-protection" location that
// earlier builds wrote to and that only the migration step reads.
enum class SecretLocation { standard, dataProtection };

// Where one secret is kept in a store: what a move from one store to another copies.
struct SecretName {
  SecretLocation location = SecretLocation::standard;
  std::string service;
  std::string account;
};

// Short secrets keyed by a service name and an account. Every call is synchronous, bounded in
// time and never prompts the user. A save replaces the stored value in one step: when it fails,
// the previous value is still there.
class SecretStore {
public:
  virtual ~SecretStore() = default;

  virtual bool store(SecretLocation location, const std::string& service,
                     const std::string& account, std::string_view secret) = 0;
  // Tells a secret that is not stored from one that could not be read.
  virtual SecretRead find(SecretLocation location, const std::string& service,
                          const std::string& account) = 0;
  // True when the secret was removed or was not there.
  virtual bool erase(SecretLocation location, const std::string& service,
                     const std::string& account) = 0;
  // A short name for diagnostics ("secret-service", "file").
  virtual std::string kind() const = 0;
  // Every secret it holds, for a move to another store; a store that cannot tell lists none.
  virtual std::vector<SecretName> list() { return {}; }

  // Nothing when absent or unreadable, for callers to whom both mean "no value now".
  std::optional<std::string> lookup(SecretLocation location, const std::string& service,
                                    const std::string& account) {
    return find(location, service, account).valueIfFound();
  }

  bool save(const std::string& service, const std::string& account, std::string_view secret) {
    return store(SecretLocation::standard, service, account, secret);
  }
  std::optional<std::string> read(const std::string& service, const std::string& account) {
    return lookup(SecretLocation::standard, service, account);
  }
  bool remove(const std::string& service, const std::string& account) {
    return erase(SecretLocation::standard, service, account);
  }
  SecretRead readChecked(const std::string& service, const std::string& account) {
    return find(SecretLocation::standard, service, account);
  }
  bool saveLegacy(const std::string& service, const std::string& account, std::string_view secret) {
    return store(SecretLocation::dataProtection, service, account, secret);
  }
  std::optional<std::string> readLegacy(const std::string& service, const std::string& account) {
    return lookup(SecretLocation::dataProtection, service, account);
  }
  bool removeLegacy(const std::string& service, const std::string& account) {
    return erase(SecretLocation::dataProtection, service, account);
  }

  // The process-wide store (SecretStoreChoice): the Secret Service whenever one runs, locked
  // or not; the owner-only file store only where none runs at all.
  static SecretStore& shared();
  // Replaces the process-wide store (tests); nullptr restores the run-time choice.
  static void installShared(SecretStore* store);
};

} // namespace orv

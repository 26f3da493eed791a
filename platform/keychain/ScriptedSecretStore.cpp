/*
 * Keeps secrets in an in-memory map keyed by location, service and account, with switches that
 * make saves, reads or removals fail on demand.
 */
#include "platform/keychain/ScriptedSecretStore.h"

namespace orv {

bool ScriptedSecretStore::store(SecretLocation location, const std::string& service,
                                const std::string& account, std::string_view secret) {
  std::lock_guard lock(mutex_);
  // Counted before the switch is checked, so a refused save counts too; it leaves any earlier
  // value in place.
  ++saveCalls;
  if (failSaves)
    return false;
  items_[{location, service, account}] = std::string(secret);
  return true;
}

SecretRead ScriptedSecretStore::find(SecretLocation location, const std::string& service,
                                     const std::string& account) {
  std::lock_guard lock(mutex_);
  if (failReads)
    return SecretRead::unreadable();
  auto it = items_.find({location, service, account});
  // failReads wins when both switches are set; readsAbsent hides even a stored item.
  if (readsAbsent || it == items_.end())
    return SecretRead::absent();
  return SecretRead::found(it->second);
}

bool ScriptedSecretStore::erase(SecretLocation location, const std::string& service,
                                const std::string& account) {
  std::lock_guard lock(mutex_);
  ++removeCalls;
  if (failRemoves)
    return false;
  // Removing a key that isn't there still returns true.
  items_.erase({location, service, account});
  return true;
}

size_t ScriptedSecretStore::count(SecretLocation location) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  // The comparison adds 1 or 0.
  for (const auto& [key, value] : items_)
    n += std::get<0>(key) == location;
  return n;
}

std::vector<SecretName> ScriptedSecretStore::list() {
  std::lock_guard lock(mutex_);
  std::vector<SecretName> names;
  // Ignores both read switches, so names appear even while find reports them absent.
  for (const auto& [key, value] : items_)
    names.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key)});
  return names;
}

} // namespace orv

/*
 * Binds one account and its notes provider under a mutex, and enables the binding only if the
 * settings already hold that account's id.
 */
#include "app/shell/AgentNotesConnection.h"

namespace orv {

AgentNotesConnection& AgentNotesConnection::shared() {
  static AgentNotesConnection connection(SettingsStore::standard());
  return connection;
}

AgentNotesConnection::AgentNotesConnection(SettingsStore& defaults) : defaults_(defaults) {}

void AgentNotesConnection::configure(std::optional<int64_t> ownerId, NotesProvider provider) {
  // The helpers called here lock the non-recursive mutex themselves, so it must not be held across
  // them.
  if (ownerId == this->ownerId()) {
    {
      std::lock_guard lock(mutex_);
      provider_ = std::move(provider);
    }
    // A first call without an account lands here too, as ownerId_ starts empty: a stored 7 is
    // dropped, and a later configure(7) stays off.
    if (!ownerId) {
      defaults_.remove(ownerKey);
      stop();
    }
    return;
  }
  auto stored = defaults_.integer(ownerKey);
  // Neither branch below turns the binding off: without this, switching from an enabled 5 to 7
  // with 5 stored would leave it enabled.
  stop();
  {
    std::lock_guard lock(mutex_);
    ownerId_ = ownerId;
    provider_ = std::move(provider);
  }
  if (ownerId && stored == ownerId)
    enable(); // it was enabled for this same account before
  else
    defaults_.remove(ownerKey); // off until the user enables it for this account
}

void AgentNotesConnection::enable() {
  std::lock_guard lock(mutex_);
  ++generation_;
  isEnabled_ = true;
}

void AgentNotesConnection::stop() {
  std::lock_guard lock(mutex_);
  ++generation_;
  isEnabled_ = false;
}

bool AgentNotesConnection::isEnabled() const {
  std::lock_guard lock(mutex_);
  return isEnabled_;
}

std::optional<int64_t> AgentNotesConnection::ownerId() const {
  std::lock_guard lock(mutex_);
  return ownerId_;
}

AgentNotesConnection::NotesProvider AgentNotesConnection::provider() const {
  std::lock_guard lock(mutex_);
  // A copy, so the caller can run it without holding the lock.
  return provider_;
}

std::string AgentNotesConnection::status() const {
  return isEnabled() ? "Connected" : "Not connected";
}

} // namespace orv

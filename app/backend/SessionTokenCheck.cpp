#include "app/backend/SessionTokenCheck.h"

#include "app/backend/KeychainManager.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace orv {

struct SessionTokenCheck::Shared {
  std::mutex mutex;
  std::condition_variable done;
  bool inFlight = false;
  uint64_t generation = 0; // completed reads
  bool lastAnswer = false;
};

SessionTokenCheck::SessionTokenCheck(Reader reader, Duration bound)
    : reader_(std::move(reader)), bound_(bound), shared_(std::make_shared<Shared>()) {}

SessionTokenCheck::Reader SessionTokenCheck::keychainReader(KeychainManager& keychain) {
  return [&keychain] {
    if (keychain.read(KeychainManager::tokenKey))
      return true;
    return keychain.migrateFromDataProtectionKeychain(KeychainManager::tokenKey).has_value();
  };
}

bool SessionTokenCheck::hasToken() {
  std::unique_lock lock(shared_->mutex);
  uint64_t target = shared_->generation + 1;
  if (shared_->inFlight)
    target = shared_->generation + 1; // the running read answers us
  else {
    shared_->inFlight = true;
    std::thread([shared = shared_, reader = reader_] {
      bool answer = false;
      try {
        answer = reader();
      } catch (...) {
        answer = false;
      }
      std::lock_guard lock(shared->mutex);
      shared->lastAnswer = answer;
      shared->inFlight = false;
      ++shared->generation;
      shared->done.notify_all();
    }).detach();
  }
  shared_->done.wait_for(lock, bound_, [&] { return shared_->generation >= target; });
  return shared_->lastAnswer;
}

} // namespace orv

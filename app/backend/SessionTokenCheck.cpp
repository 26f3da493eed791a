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
  uint64_t answerWrites = 0; // the writes seen as the last answer's read began
};

SessionTokenCheck::SessionTokenCheck(Reader reader, Duration bound, Writes writes)
    : reader_(std::move(reader)), bound_(bound), writes_(std::move(writes)),
      shared_(std::make_shared<Shared>()) {}

SessionTokenCheck::Reader SessionTokenCheck::keychainReader(KeychainManager& keychain) {
  return [&keychain] {
    if (keychain.read(KeychainManager::tokenKey))
      return true;
    return keychain.migrateFromDataProtectionKeychain(KeychainManager::tokenKey).has_value();
  };
}

SessionTokenCheck::Writes SessionTokenCheck::keychainWrites(KeychainManager& keychain) {
  return [&keychain] { return keychain.lastTokenWrite(); };
}

uint64_t SessionTokenCheck::startRead() {
  const uint64_t target = shared_->generation + 1; // a running read answers us too
  if (shared_->inFlight)
    return target;
  shared_->inFlight = true;
  const uint64_t writes = writes_ ? writes_().count : 0;
  std::thread([shared = shared_, reader = reader_, writes] {
    bool answer = false;
    try {
      answer = reader();
    } catch (...) {
      answer = false;
    }
    std::lock_guard lock(shared->mutex);
    shared->lastAnswer = answer;
    shared->answerWrites = writes;
    shared->inFlight = false;
    ++shared->generation;
    shared->done.notify_all();
  }).detach();
  return target;
}

SessionTokenCheck::Answer SessionTokenCheck::answer() {
  std::unique_lock lock(shared_->mutex);
  const uint64_t target = startRead();
  if (!shared_->done.wait_for(lock, bound_, [&] { return shared_->generation >= target; }))
    return Answer::late;
  return lastKnown() ? Answer::stored : Answer::none;
}

bool SessionTokenCheck::lastKnown() const {
  if (writes_) {
    const KeychainManager::TokenWrite written = writes_();
    if (written.count > shared_->answerWrites)
      return written.stored;
  }
  return shared_->lastAnswer;
}

bool SessionTokenCheck::hasToken() {
  const Answer read = answer();
  if (read != Answer::late)
    return read == Answer::stored;
  std::lock_guard lock(shared_->mutex);
  return lastKnown();
}

void SessionTokenCheck::prefetch() {
  std::lock_guard lock(shared_->mutex);
  startRead();
}

} // namespace orv

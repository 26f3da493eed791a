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
  uint64_t generation = 0;     // completed reads
  bool lastAnswer = false;     // the last sure one
  bool lastUnreadable = false; // the last read could not tell
  uint64_t answerWrites = 0;   // the writes seen as the last read began
};

SessionTokenCheck::SessionTokenCheck(Reader reader, Duration bound, Writes writes,
                                     SessionStands session)
    : reader_(std::move(reader)), bound_(bound), writes_(std::move(writes)),
      session_(std::move(session)), shared_(std::make_shared<Shared>()) {}

SessionTokenCheck::Reader SessionTokenCheck::keychainReader(KeychainManager& keychain) {
  return [&keychain] {
    const SecretRead read = keychain.readChecked(KeychainManager::tokenKey);
    if (read.status == SecretRead::Status::found)
      return Answer::stored;
    if (read.status == SecretRead::Status::unreadable)
      return Answer::unreadable;
    return keychain.migrateFromDataProtectionKeychain(KeychainManager::tokenKey) ? Answer::stored
                                                                                 : Answer::none;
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
  const KeychainManager::TokenWrite written = writes_ ? writes_() : KeychainManager::TokenWrite{};
  // The application's own write is the last sure word until this read tells otherwise: a
  // sign-out while the keyring is locked leaves no "stored" behind for an unreadable read.
  if (written.count > shared_->answerWrites)
    shared_->lastAnswer = written.stored;
  const uint64_t writes = written.count;
  std::thread([shared = shared_, reader = reader_, writes] {
    Answer answer = Answer::unreadable;
    try {
      answer = reader();
    } catch (...) {
      answer = Answer::unreadable;
    }
    std::lock_guard lock(shared->mutex);
    shared->lastUnreadable = answer != Answer::stored && answer != Answer::none;
    if (!shared->lastUnreadable)
      shared->lastAnswer = answer == Answer::stored;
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
  if (shared_->lastUnreadable && !writtenSince())
    return Answer::unreadable;
  return lastKnown() ? Answer::stored : Answer::none;
}

bool SessionTokenCheck::writtenSince() const {
  return writes_ && writes_().count > shared_->answerWrites;
}

bool SessionTokenCheck::lastKnown() const {
  if (writtenSince())
    return writes_().stored;
  return shared_->lastAnswer;
}

bool SessionTokenCheck::hasToken() {
  const Answer read = answer();
  if (read == Answer::stored || read == Answer::none)
    return read == Answer::stored;
  {
    std::lock_guard lock(shared_->mutex);
    if (lastKnown())
      return true;
  }
  return read == Answer::unreadable && session_ && session_();
}

void SessionTokenCheck::prefetch() {
  std::lock_guard lock(shared_->mutex);
  startRead();
}

} // namespace orv

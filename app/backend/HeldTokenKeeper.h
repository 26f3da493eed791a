#pragma once

#include "app/backend/KeychainManager.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/OwnerToken.h"

#include <atomic>
#include <memory>

namespace orv {

// A sign-in made while the keyring is locked is held in memory (KeychainManager). This stores it
// the moment the keyring opens while the application runs, rather than at the next call that
// happens to read the token: a quit before such a call would lose the sign-in. It asks at
// `pace` while a token is held, one read at a time, off the timers' thread. Main thread only.
class HeldTokenKeeper {
public:
  // `keychain` outlives every read (KeychainManager::shared() is never destroyed).
  HeldTokenKeeper(KeychainManager& keychain, Executor& timers, Executor& background,
                  Duration pace = seconds(5));
  ~HeldTokenKeeper();
  HeldTokenKeeper(const HeldTokenKeeper&) = delete;
  HeldTokenKeeper& operator=(const HeldTokenKeeper&) = delete;

  void start();

private:
  void tick();

  KeychainManager* keychain_;
  Executor& timers_;
  Executor& background_;
  Duration pace_;
  std::shared_ptr<std::atomic<bool>> reading_ = std::make_shared<std::atomic<bool>>(false);
  Cancellable timer_;
  OwnerToken<HeldTokenKeeper> life_{this};
};

} // namespace orv

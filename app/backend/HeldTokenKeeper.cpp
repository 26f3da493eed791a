#include "app/backend/HeldTokenKeeper.h"

namespace orv {

HeldTokenKeeper::HeldTokenKeeper(KeychainManager& keychain, Executor& timers, Executor& background,
                                 Duration pace)
    : keychain_(&keychain), timers_(timers), background_(background), pace_(pace) {}

HeldTokenKeeper::~HeldTokenKeeper() {
  timer_.cancel();
}

void HeldTokenKeeper::start() {
  timer_.cancel();
  timer_ = life_.postAfter(timers_, pace_, [](HeldTokenKeeper& k) { k.tick(); });
}

void HeldTokenKeeper::tick() {
  if (keychain_->holdsToken() && !reading_->exchange(true))
    // A read of the token stores the held one once the keyring answers.
    background_.post([keychain = keychain_, reading = reading_] {
      keychain->read(KeychainManager::tokenKey);
      *reading = false;
    });
  start();
}

} // namespace orv

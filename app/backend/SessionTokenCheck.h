#pragma once

#include "base/Clock.h"

#include <functional>
#include <memory>

namespace orv {

class KeychainManager;

// "Is a session token stored?", asked on the main thread on every Fn press. The secret store may
// sit behind D-Bus, so the read runs on its own thread and the caller waits at most `bound`;
// past that it gets the last answer seen (none yet: signed out) and the read finishes in the
// background for the next press. At most one read is in flight; it holds what it uses (its own
// copy of the reader and the shared answer), so it may outlive the check.
class SessionTokenCheck {
public:
  using Reader = std::function<bool()>;

  explicit SessionTokenCheck(Reader reader, Duration bound = seconds(0.25));
  // Reads "authToken", falling back to the data-protection copy.
  static Reader keychainReader(KeychainManager& keychain);

  bool hasToken();

private:
  struct Shared;
  Reader reader_;
  Duration bound_;
  std::shared_ptr<Shared> shared_;
};

} // namespace orv

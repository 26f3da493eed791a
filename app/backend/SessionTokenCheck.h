#pragma once

#include "app/backend/KeychainManager.h"
#include "base/Clock.h"

#include <functional>
#include <memory>

namespace orv {

// "Is a session token stored?", asked on the main thread on every Fn press. The secret store may
// sit behind D-Bus, so the read runs on its own thread and the caller waits at most `bound`;
// past that it gets the last answer seen (none yet: signed out) and the read finishes in the
// background for the next press. A keyring that is locked answers neither yes nor no: the last
// sure answer stands, so a signed-in user whose keyring locked is still signed in. At most one
// read is in flight; it holds what it uses (its own copy of the reader and the shared answer),
// so it may outlive the check. The application's own writes of the token (a sign-in, a
// sign-out) count over a read that began before them.
class SessionTokenCheck {
public:
  // What a read told within the bound; `late`: it has not answered yet; `unreadable`: the store
  // answered that it cannot be read now (locked), which says nothing about a token.
  enum class Answer { stored, none, late, unreadable };
  // Answers stored, none or unreadable.
  using Reader = std::function<Answer()>;
  // The application's last write of the token (KeychainManager::lastTokenWrite).
  using Writes = std::function<KeychainManager::TokenWrite()>;

  // Whether the application's own session stands (an account is signed in), weighed when the
  // keyring cannot tell: a start while it was locked gives no sure answer before the session is
  // restored.
  using SessionStands = std::function<bool()>;

  explicit SessionTokenCheck(Reader reader, Duration bound = seconds(0.25), Writes writes = {},
                             SessionStands session = {});
  // Reads "authToken", falling back to the data-protection copy.
  static Reader keychainReader(KeychainManager& keychain);
  static Writes keychainWrites(KeychainManager& keychain);

  // The read's answer, or the last sure one when it is late or unreadable (none yet: signed
  // out); an unreadable one also counts the application's session.
  bool hasToken();
  // The read's answer within the bound; a late one is no answer.
  Answer answer();
  // Starts a read and returns at once, so that the first press finds an answer.
  void prefetch();

private:
  // Starts a read unless one runs; the generation that answers it. The shared mutex is held.
  uint64_t startRead();
  // The last sure answer, or the last write when it came after that answer's read began. The
  // shared mutex is held.
  bool lastKnown() const;
  // The application wrote the token after the last read began. The shared mutex is held.
  bool writtenSince() const;
  struct Shared;
  Reader reader_;
  Duration bound_;
  Writes writes_;
  SessionStands session_;
  std::shared_ptr<Shared> shared_;
};

} // namespace orv

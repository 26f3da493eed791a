/*
 * In-memory doubles for the key store, token store, account backend and appearance controller,
 * whose public fields let a test prepare state and inspect the calls made. Nothing answers by
 * itself: the backend and appearance doubles keep the callbacks they are given, and the test
 * invokes them.
 */
#pragma once

#include <atomic>

#include "app/design/AppearanceController.h"
#include "app/notes/NotesCacheKeyStore.h"
#include "app/state/AccountBackend.h"
#include "app/state/SessionTokenStore.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv::testing {

class MemoryKeyStore final : public NotesCacheKeyStore {
public:
  ReadResult readKey() override {
    return key ? ReadResult{Status::found, *key} : ReadResult{Status::notFound, {}};
  }
  bool storeKey(const ByteVector& k) override {
    key = k;
    return true;
  }
  std::optional<ByteVector> key;
};

class MemoryTokenStore final : public SessionTokenStore {
public:
  std::optional<std::string> read() override {
    ++reads;
    return token;
  }
  std::optional<std::string> migrateFromDataProtectionKeychain() override {
    // The exchange empties legacyToken as it moves it, so a second call moves nothing and returns
    // the token already held.
    if (legacyToken)
      token = std::exchange(legacyToken, std::nullopt);
    return token;
  }
  // A locked keyring: the token cannot be read, whether there or not.
  SecretRead readChecked() override {
    if (locked)
      return SecretRead::unreadable();
    return SessionTokenStore::readChecked();
  }
  bool remove() override {
    // Counted before the lock is looked at, so a refused removal shows in `removals` too.
    ++removals;
    if (locked)
      return false;
    token.reset();
    return true;
  }
  std::optional<std::string> token, legacyToken;
  // Atomic, so it may be flipped while another thread reads it; the tokens and counters have no
  // such protection.
  std::atomic<bool> locked{false}; // reads unreadable, removals fail
  int reads = 0, removals = 0;
};

// Keeps every request until the test answers it.
class ScriptedAccountBackend final : public AccountBackend {
public:
  void fetchMe(std::function<void(BackendResult<UserResponse>)> reply) override {
    requests.push_back("me");
    me.push_back(std::move(reply));
  }
  void fetchProfileImage(std::function<void(BackendResult<ProfileImageResponse>)> reply) override {
    requests.push_back("profile-image");
    photo.push_back(std::move(reply));
  }
  void fetchNotes(std::function<void(BackendResult<std::vector<Note>>)> reply) override {
    requests.push_back("notes");
    notes.push_back(std::move(reply));
  }
  // Keeps the order across the three kinds of request, while each deque below keeps the order
  // within one kind. Nothing here pops a deque, so an answered callback stays until the test takes
  // it out.
  std::vector<std::string> requests;
  std::deque<std::function<void(BackendResult<UserResponse>)>> me;
  std::deque<std::function<void(BackendResult<ProfileImageResponse>)>> photo;
  std::deque<std::function<void(BackendResult<std::vector<Note>>)>> notes;
};

class RecordingAppearance final : public AppearanceController {
public:
  void apply(ThemePreference theme) override { applied.push_back(theme); }
  void observeSystemAppearance(std::function<void()> changed) override {
    systemChanged = std::move(changed);
  }
  std::vector<ThemePreference> applied;
  // The callback registered last; it is empty until observeSystemAppearance() has run, and calling
  // it then throws std::bad_function_call.
  std::function<void()> systemChanged;
};

} // namespace orv::testing

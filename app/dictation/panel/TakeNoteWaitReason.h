#pragma once

#include "app/backend/NetworkError.h"
#include "platform/http/TransportError.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orv {

// Why a take's note still waits for the backend: the failure of its last try, kept as the
// client's own error (not its text), so that what the user reads is always the client's current
// wording for it.
struct TakeNoteWaitReason {
  std::optional<NetworkError> network;
  std::optional<TransportError> transport;
  std::string other; // any other failure's text

  static TakeNoteWaitReason of(const std::exception_ptr& error);
  std::string description() const;

  // The backend read the note and will not take it as it is (a 4xx other than 401, 403, 408 and
  // 429): trying again later would get the same answer.
  bool refusedForGood() const;
  // The session was refused or is missing (401, 403, no token): it waits for a working sign-in.
  bool waitsForAccount() const;
  // Nothing came back from the backend: no connection, the connection lost, no such host, a
  // time-out. It is not there, so a try costs it nothing.
  bool backendAway() const;
  // The session token is there but the keyring is locked: it waits for the keyring to open, and
  // the user is still signed in.
  bool waitsForKeyring() const;

  nlohmann::json toJson() const;
  // An unknown or damaged reason reads as one without a text.
  static TakeNoteWaitReason fromJson(const nlohmann::json& json);
};

} // namespace orv

#pragma once

#include <string>

namespace orv {

// Why the start shows the sign-in screen to someone the settings name as signed in: the
// keyring holds the session but is locked (the start goes on by itself once it opens), or it
// holds no session for them (a sign-in made while it was locked, lost to a quit before it
// opened).
struct SignInReason {
  enum class Kind { keyringLocked, notKept };
  Kind kind = Kind::notKept;
  std::string email; // the one last signed in here; may be empty

  // The sign-in screen's line.
  std::string text() const;

  bool operator==(const SignInReason&) const = default;
};

} // namespace orv

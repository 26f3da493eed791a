/*
 * Builds the sign-in screen's sentence from the reason and the email.
 */
#include "app/state/SignInReason.h"

namespace orv {

std::string SignInReason::text() const {
  // Carries its own leading space, so the sentence reads right with an address or without one.
  const std::string who = email.empty() ? std::string() : " for " + email;
  if (kind == Kind::keyringLocked)
    return "Your keyring is locked, so Orvindle cannot read your sign-in" + who +
           " yet. Unlock the keyring and Orvindle goes on by itself, or sign in again.";
  return "Your sign-in" + who +
         " was not kept on this computer: it was made while the keyring was locked, or the "
         "keyring no longer holds it. Please sign in again.";
}

} // namespace orv

/*
 * Turns a refused account operation into what the client receives: an HTTP status from
 * accountErrorStatus and a sentence to show from accountErrorText. The two switches share no state
 * and can be called in either order. A new enumerator needs a look at both, since without a case
 * of its own it falls back to status 400 and the text "Request failed".
 */
#include "server/AccountError.h"

namespace orv {

// Refusals without a case, such as a weak password, a wrong code or a dead reset link, take 400
// from the default.
int accountErrorStatus(AccountError error) {
  switch (error) {
  case AccountError::emailTaken:
    return 409;
  case AccountError::invalidCredentials:
    return 401;
  case AccountError::tooManyAttempts:
  case AccountError::tooManyMails:
  case AccountError::tooManyFromClient:
  case AccountError::tooManyAccounts:
    return 429;
  case AccountError::mailBusy:
    return 503;
  default:
    return 400;
  }
}

// The code card shows these on one line beside its buttons: each is the whole message there.
std::string accountErrorText(AccountError error) {
  switch (error) {
  case AccountError::invalidEmail:
    return "Please enter a valid email address";
  case AccountError::nonAsciiEmail:
    return "Use an email address with plain letters (no accents or other scripts)";
  case AccountError::weakPassword:
    return "Password must be at least 8 characters and include an uppercase letter, a lowercase "
           "letter, and a number";
  case AccountError::termsNotAccepted:
    return "Please accept the terms to create an account";
  case AccountError::emailTaken:
    return "An account with this email already exists";
  case AccountError::invalidCredentials:
    return "Invalid email or password";
  case AccountError::invalidCode:
    return "That code is not correct. Try again.";
  case AccountError::codeExpired:
    return "That code has expired. Ask for a new one.";
  case AccountError::tooManyAttempts:
    return "Too many wrong codes. Ask for a new one.";
  // The numbers in this text are fixed words: changing the limits that AccountService's mailLimit_
  // applies means changing them here too.
  case AccountError::tooManyMails:
    return "Wait: one email a minute, five an hour.";
  case AccountError::tooManyFromClient:
    return "Too many requests from here. Try later.";
  case AccountError::tooManyAccounts:
    return "Too many accounts made here. Try later.";
  case AccountError::mailBusy:
    return "Busy sending email. Try again soon.";
  case AccountError::resetLinkInvalid:
    return "This link has expired or has already been used. Ask for a new one with \"Forgot "
           "password?\" in Orvindle.";
  }
  return "Request failed";
}

} // namespace orv

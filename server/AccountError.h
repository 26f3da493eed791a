#pragma once

#include <string>

namespace orv {

// Why an account operation was refused; each has the HTTP status and the text the client shows.
enum class AccountError {
  invalidEmail,
  nonAsciiEmail,
  weakPassword,
  termsNotAccepted,
  emailTaken,
  invalidCredentials,
  invalidCode,
  codeExpired,
  tooManyAttempts,
  tooManyMails,
  tooManyFromClient, // mail asked for from one client address
  tooManyAccounts,   // accounts made from one client address
  mailBusy,          // the mail queue has no room
  resetLinkInvalid,
};

int accountErrorStatus(AccountError error);
std::string accountErrorText(AccountError error);

} // namespace orv

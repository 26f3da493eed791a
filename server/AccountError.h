#pragma once

#include <string>

namespace orv {

// Why an account operation was refused; each has the HTTP status and the text the client shows.
enum class AccountError {
  invalidEmail,
  weakPassword,
  termsNotAccepted,
  emailTaken,
  invalidCredentials,
  invalidCode,
  codeExpired,
  tooManyAttempts,
  tooManyMails,
  resetLinkInvalid,
};

int accountErrorStatus(AccountError error);
std::string accountErrorText(AccountError error);

} // namespace orv

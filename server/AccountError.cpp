#include "server/AccountError.h"

namespace orv {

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
    return "That code is not correct. Please check it and try again.";
  case AccountError::codeExpired:
    return "That code has expired. Please ask for a new one.";
  case AccountError::tooManyAttempts:
    return "Too many incorrect codes. Please ask for a new one.";
  case AccountError::tooManyMails:
    return "Too many emails were sent to this address. Please wait a few minutes and try again.";
  case AccountError::tooManyFromClient:
    return "Too many requests from your network. Please try again in a few minutes.";
  case AccountError::tooManyAccounts:
    return "Too many accounts were made from your network. Please try again later.";
  case AccountError::mailBusy:
    return "The server is busy sending email. Please try again in a few minutes.";
  case AccountError::resetLinkInvalid:
    return "This link has expired or has already been used. Ask for a new one with \"Forgot "
           "password?\" in Orvindle.";
  }
  return "Request failed";
}

} // namespace orv

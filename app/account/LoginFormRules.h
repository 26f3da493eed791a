#pragma once

#include <exception>
#include <optional>
#include <string>

namespace orv {

// The sign-in form's rules that do not depend on the widgets: why "Sign In" is unavailable and
// which text a failed e-mail sign-in shows.
struct LoginFormRules {
  static constexpr const char* missingFieldsText = "Please enter your email and password";
  static constexpr const char* timedOutText =
      "Connection timed out. Please check your internet connection and try again.";
  static constexpr const char* offlineText =
      "No internet connection. Please check your network and try again.";
  static constexpr const char* cannotConnectText =
      "Could not connect to the server. Please try again later.";
  static constexpr const char* resetEmailReason = "Enter your email to continue";

  // Blanks and tabs only; line breaks stay.
  static std::string trimBlanks(const std::string& text);
  // Nothing when the form may be sent.
  static std::optional<std::string> signInDisabledReason(const std::string& email,
                                                         const std::string& password);
  // `networkUp` is the network monitor's reading when the failure arrived.
  static std::string errorMessage(const std::exception_ptr& error, bool networkUp);
};

} // namespace orv

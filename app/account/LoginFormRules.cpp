/*
 * Works out what the sign-in form says before and after an attempt. A failure is judged first by
 * its exception type and then by words in its description, so known causes get a fixed text and
 * the rest show the description itself.
 */
#include "app/account/LoginFormRules.h"

#include "app/backend/APIClient.h"
#include "platform/http/TransportError.h"

namespace orv {

std::string LoginFormRules::trimBlanks(const std::string& text) {
  // In "\t ann " the first kept index is 2 and the last 4, giving three characters. Text of blanks
  // alone returns before the subtraction.
  auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::string> LoginFormRules::signInDisabledReason(const std::string& email,
                                                                const std::string& password) {
  bool hasEmail = !trimBlanks(email).empty();
  // The password is not trimmed, so blanks count as input.
  bool hasPassword = !password.empty();
  if (hasEmail && hasPassword)
    return std::nullopt;
  if (hasEmail)
    return "Enter your password to continue";
  if (!hasPassword)
    return "Enter your email and password to continue";
  return "Enter your email to continue";
}

std::string LoginFormRules::errorMessage(const std::exception_ptr& error, bool networkUp) {
  try {
    // Rethrowing is how the stored type is read, so the pointer must not be null.
    std::rethrow_exception(error);
  } catch (const TransportError& e) {
    // Tested before the network reading, so a time-out keeps its own text even when offline.
    if (e.code == TransportError::Code::timedOut)
      return timedOutText;
    // The HTTP layer has no "not connected" code: a transport failure while the monitor
    // reports no network stands for it.
    if (e.code == TransportError::Code::networkConnectionLost || !networkUp)
      return offlineText;
  } catch (...) {
  }
  std::string description = APIClient::describe(error);
  if (description.find("timed out") != std::string::npos ||
      description.find("timeout") != std::string::npos)
    return timedOutText;
  if (description.find("Could not connect") != std::string::npos ||
      description.find("network") != std::string::npos)
    return cannotConnectText;
  return description;
}

} // namespace orv

/*
 * Words the no-mail messages from the host in the backend's address. A loopback host leads to the
 * local log file or "this computer"; another host is named in the sentence itself.
 */
#include "app/account/BackendMailWords.h"

#include "base/Paths.h"
#include "base/URLComponents.h"
#include "platform/http/HttpAddress.h"

#include <cstdlib>

namespace orv {
namespace {

std::string hostOf(const std::string& baseURL) {
  auto url = URLComponents::parse(baseURL);
  // An address that does not parse or has no host is used whole, so the sentence still names
  // something.
  return url && url->host ? *url->host : baseURL;
}

} // namespace

bool BackendMailWords::isOnThisComputer(const std::string& baseURL) {
  return HttpAddress::isLoopbackHost(hostOf(baseURL));
}

std::string BackendMailWords::serverLogPath() {
  std::string path = (Paths::stateHome() / "Orvindle" / "Logs" / "orvindle-server.log").string();
  const char* home = std::getenv("HOME");
  // The slash belongs to the prefix, so a home of /home/ann does not match /home/anna/x. With HOME
  // unset or empty the path stays whole.
  std::string prefix = home && *home ? std::string(home) + "/" : std::string();
  if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0)
    return "~/" + path.substr(prefix.size());
  return path;
}

std::string BackendMailWords::codePlace(const std::string& baseURL) {
  if (isOnThisComputer(baseURL))
    return "your code is in " + serverLogPath();
  return "ask whoever runs " + hostOf(baseURL) + " for your code (it is in the server's log)";
}

std::string BackendMailWords::noReset(const std::string& baseURL) {
  std::string who =
      isOnThisComputer(baseURL) ? "the Orvindle server on this computer" : hostOf(baseURL);
  return "This server sends no email, so it cannot send you a password reset link. Ask whoever "
         "runs " +
         who + " to set up email for it, then try again.";
}

} // namespace orv

#pragma once

#include "base/Clock.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace orv {

// How the connection to the SMTP server is protected.
enum class SmtpSecurity {
  tls,      // implicit TLS from the first byte (smtps, usually port 465)
  starttls, // plain connection upgraded by STARTTLS, which must succeed (usually port 587)
  none,     // no TLS at all: only to a relay on this machine (usually port 25)
};

// The SMTP server the backend sends its mail through; no host: no mail is sent.
struct SmtpConfig {
  std::string host;
  int port = 0; // 0: the usual port of `security`
  SmtpSecurity security = SmtpSecurity::starttls;
  std::string from;                      // the sender address, "orvindle@example.org"
  std::filesystem::path credentialsFile; // user name, then password, one a line; owner-only
  // Waits before the second, third, ... attempt at one mail.
  std::vector<Duration> retryDelays = {std::chrono::seconds(5), std::chrono::seconds(30),
                                       std::chrono::seconds(120)};
  size_t queueCapacity = 200;
  // Mails of one client waiting at once; the clients' mails are sent in turn.
  size_t queuePerRequester = 20;
  Duration attemptTimeout = std::chrono::seconds(30);

  bool configured() const { return !host.empty(); }
  int effectivePort() const {
    if (port != 0)
      return port;
    return security == SmtpSecurity::tls ? 465 : security == SmtpSecurity::starttls ? 587 : 25;
  }
};

} // namespace orv

#pragma once

#include <string>

namespace orv {

// What the account screens say when the backend sends no mail: where a verification code is
// instead, and whom to ask about a forgotten password. Worded from the backend's address: on
// this computer the code is in the log the run command keeps; elsewhere, whoever runs that
// server has it.
class BackendMailWords {
public:
  // "your code is in ~/.local/state/Orvindle/Logs/orvindle-server.log", or "ask whoever runs
  // notes.example.org for your code (it is in the server's log)".
  static std::string codePlace(const std::string& baseURL);
  // The forgot-password screen's subtitle.
  static std::string noReset(const std::string& baseURL);
  // The reason the send button gives while it cannot work.
  static constexpr const char* noMailReason = "This server sends no email";

  static bool isOnThisComputer(const std::string& baseURL);
  // The log file of the run command's backend, with the home folder written "~".
  static std::string serverLogPath();
};

} // namespace orv

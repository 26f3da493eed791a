#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace orv {

// The SMTP login, read from a file only its owner may read: the user name on the first line,
// the password on the second.
struct SmtpCredentials {
  std::string user;
  std::string password;

  // The credentials, or why the file is refused (unreadable, not a regular file, readable or
  // writable by others, owned by someone else, not two lines).
  static std::variant<SmtpCredentials, std::string> read(const std::filesystem::path& file);
};

} // namespace orv

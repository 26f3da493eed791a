#pragma once

#include <exception>
#include <string>

namespace orv {

// An error named by a domain and a code whose description is a text meant for the user, for
// failures that cross a process boundary as text and are wrapped again on the other side.
struct DomainError : std::exception {
  std::string domain;
  int code = 0;
  std::string message;

  DomainError(std::string d, int c, std::string m)
      : domain(std::move(d)), code(c), message(std::move(m)) {}

  const std::string& description() const { return message; }
  const char* what() const noexcept override { return message.c_str(); }
  bool operator==(const DomainError& other) const {
    return domain == other.domain && code == other.code && message == other.message;
  }
};

} // namespace orv

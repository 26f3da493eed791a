#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orv {

// A request line and its headers as they came, names unchanged.
struct HttpRequestHead {
  std::string method;
  std::string target;
  int minorVersion = 1; // HTTP/1.0 or HTTP/1.1
  std::vector<std::pair<std::string, std::string>> headers;

  // The first value of a header (names compared without case), or null.
  const std::string* header(const std::string& name) const;
  size_t count(const std::string& name) const;
  // True when one of the comma-separated values of `name` is `token` (without case).
  bool hasToken(const std::string& name, const std::string& token) const;
};

} // namespace orv

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// A fully prepared HTTP request: the transport sends it exactly as it stands.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  // Longest wait without any byte moving (connecting included), in seconds.
  double timeout = 60;

  void setHeader(const std::string& name, const std::string& value);
  const std::string* header(const std::string& name) const; // case-insensitive
};

} // namespace orv

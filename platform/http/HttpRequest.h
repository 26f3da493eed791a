#pragma once

#include "platform/http/HttpResponseHead.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  // Follows redirects (at most 5), to https addresses only.
  bool followRedirects = false;
  // When set, the body is handed over piece by piece as it arrives (on the session's thread)
  // instead of being kept in the response, whose body stays empty. Returning false stops the
  // transfer, which then ends with TransportError::Code::cancelled.
  std::function<bool(const HttpResponseHead& head, std::string_view piece)> bodySink;

  void setHeader(const std::string& name, const std::string& value);
  const std::string* header(const std::string& name) const; // case-insensitive
};

} // namespace orv

#pragma once

#include <string>

namespace orv {

// What came back for one request: the status line's code and the whole body.
struct HttpResponse {
  // False when the peer's reply was not HTTP at all; the status is then meaningless.
  bool isHTTP = true;
  int status = 0;
  std::string body;
};

} // namespace orv

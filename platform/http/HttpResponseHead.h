#pragma once

#include <cstdint>
#include <optional>

namespace orv {

// The status line and announced length of a reply whose body is still arriving.
struct HttpResponseHead {
  int status = 0;
  std::optional<uint64_t> contentLength; // nothing when the reply announced none
};

} // namespace orv

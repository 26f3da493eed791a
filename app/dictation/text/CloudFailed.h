#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace orv::OnDeviceStyler {

// The cloud rewrite that a take was sent to failed: the reason tag that sent it there and the
// cloud's own error.
struct CloudFailed : std::runtime_error {
  std::string reason;
  std::exception_ptr underlying;

  CloudFailed(std::string reasonTag, std::exception_ptr cloudError)
      : std::runtime_error("cloud rewrite failed (" + reasonTag + ")"),
        reason(std::move(reasonTag)), underlying(std::move(cloudError)) {}
};

} // namespace orv::OnDeviceStyler

#pragma once

#include "base/testing/PrivateXServer.h"

#include <cstdlib>
#include <optional>

namespace orv::bench {

// A private X server for a benchmark that draws on X when the run has no display, as in the
// test command; DISPLAY names it until the program ends.
class PrivateXServer {
public:
  PrivateXServer() {
    if (std::getenv("DISPLAY"))
      return;
    server_.emplace();
    if (!server_->display().empty())
      ::setenv("DISPLAY", server_->display().c_str(), 1);
  }

private:
  std::optional<orv::testing::PrivateXServer> server_;
};

} // namespace orv::bench

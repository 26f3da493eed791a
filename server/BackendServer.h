#pragma once

#include "server/BackendApi.h"
#include "server/ServerConfig.h"

#include <memory>

namespace httplib {
class Server;
}

namespace orv {

// HTTP/1.1 (or HTTPS) front of the API: serves every path under the base path, caps request
// bodies, and answers every 4xx without a body of its own with {"error": "..."}, except the
// bare 401.
class BackendServer {
public:
  // Throws std::runtime_error when the TLS files cannot be loaded.
  BackendServer(const ServerConfig& config, const BackendApi& api);
  ~BackendServer();

  // Binds the configured address and port; returns the bound port, or -1 on failure.
  int bind();
  // Serves until stop(); returns false when serving could not start.
  bool run();
  void stop();

private:
  ServerConfig config_;
  const BackendApi& api_;
  std::unique_ptr<httplib::Server> server_;
};

} // namespace orv

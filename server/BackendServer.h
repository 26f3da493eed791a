#pragma once

#include "server/BackendApi.h"
#include "server/ConnectionGate.h"
#include "server/ServerConfig.h"

#include <memory>

struct ssl_ctx_st;

namespace orv {

// HTTP/1.1 (or HTTPS) front of the API: serves every path under the base path and answers
// every 4xx with {"error": "..."}, except the bare 401. A request is judged on its headers
// first (path, token, framing, declared size), and its body is read only once it passes, up
// to the size limit however it is framed. A request with no length and no chunks has an empty
// body. A connection whose request left body bytes unread, or that broke the protocol, is
// closed after the reply. The connection gate reads whole requests and writes whole replies,
// so the endpoints run only for complete requests.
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
  // The refusal of a request judged on its head alone, or nothing when it may go on.
  std::optional<ApiReply> admit(HttpExchange& exchange) const;
  ApiReply serve(HttpExchange& exchange) const;

  ServerConfig config_;
  const BackendApi& api_;
  ssl_ctx_st* tls_ = nullptr;
  std::unique_ptr<ConnectionGate> gate_;
};

} // namespace orv

#pragma once

#include "server/BackendApi.h"
#include "server/ConnectionGate.h"
#include "server/ServerConfig.h"

#include <memory>

namespace httplib {
class ContentReader;
struct Request;
struct Response;
} // namespace httplib

struct ssl_ctx_st;

namespace orv {

// HTTP/1.1 (or HTTPS) front of the API: serves every path under the base path and answers
// every 4xx without a body of its own with {"error": "..."}, except the bare 401. A request is
// judged on its headers first (path, token, framing, declared size), and its body is read only
// once it passes, up to the size limit however it is framed. A request with no length and no
// chunks has an empty body. A connection whose request left body bytes unread is closed after
// the reply. Connections come through the connection gate, which keeps slow, idle and oversized
// heads away from the workers.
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
  // `reader` is null for methods whose body the layer never reads (GET).
  void serve(const httplib::Request& req, httplib::Response& res,
             const httplib::ContentReader* reader) const;
  // For "Expect: 100-continue": 100, or the refusal's status with the refusal in `res`, so a
  // refused client never sends its body.
  int answerContinue(const httplib::Request& req, httplib::Response& res) const;

  class Requests;

  ServerConfig config_;
  const BackendApi& api_;
  std::unique_ptr<Requests> server_;
  ssl_ctx_st* tls_ = nullptr;
  std::unique_ptr<ConnectionGate> gate_;
};

} // namespace orv

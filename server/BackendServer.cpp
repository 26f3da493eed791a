#include "server/BackendServer.h"

#include "base/Log.h"
#include "server/BodyFraming.h"

#include <fcntl.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <stdexcept>
#include <unistd.h>

namespace orv {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The request below the base path, without its body; nothing when it is outside the path.
std::optional<ApiRequest> toApiRequest(const httplib::Request& req) {
  std::string rawPath = req.target.substr(0, req.target.find('?'));
  const std::string base = ServerConfig::basePath;
  if (rawPath.compare(0, base.size(), base) != 0 ||
      (rawPath.size() > base.size() && rawPath[base.size()] != '/'))
    return std::nullopt;
  ApiRequest out;
  out.method = req.method;
  for (auto& segment : ApiRouter::splitPath(rawPath.substr(base.size())))
    out.segments.push_back(percentDecoded(segment));
  for (const auto& [k, v] : req.params)
    out.query.emplace(k, v);
  out.authorization = req.get_header_value("Authorization");
  return out;
}

std::string statusText(int status) {
  switch (status) {
  case 400:
    return "Bad request";
  case 404:
    return "Not found";
  case 405:
    return "Method not allowed";
  case 413:
    return "Request body is too large";
  case 414:
    return "Request line is too long";
  case 415:
    return "Unsupported content encoding";
  default:
    return status >= 500 ? "Internal server error" : "Request failed";
  }
}

ApiReply statusReply(int status) {
  return ApiReply::error(status, statusText(status));
}

void respond(httplib::Response& res, ApiReply reply) {
  res.status = reply.status;
  if (!reply.body.empty()) {
    res.body = std::move(reply.body);
    res.set_header("Content-Type", "application/json");
  }
}

// Sends the reply, then closes the connection: a body left unread must never be taken for the
// next request. The HTTP layer closes a connection whose content provider gives up, so the
// reply goes out through one that writes it whole and then says false.
void respondAndClose(httplib::Response& res, ApiReply reply) {
  res.status = reply.status;
  res.set_header("Connection", "close");
  // The layer names a type for every provided reply, so a bare one says "text/plain".
  const char* type = reply.body.empty() ? "text/plain" : "application/json";
  res.set_chunked_content_provider(type,
                                   [body = std::move(reply.body)](size_t, httplib::DataSink& sink) {
                                     if (!body.empty())
                                       sink.write(body.data(), body.size());
                                     sink.done();
                                     return false;
                                   });
}

// A request whose method, path, framing and token allow its body to be read.
struct Admitted {
  ApiRequest request;
  BackendApi::Admission admission;
};

// Everything that can be decided from the request line and the headers alone, so that a
// refused request costs no body reading.
std::variant<Admitted, ApiReply> admitHeaders(const BackendApi& api, size_t maxBodyBytes,
                                              const httplib::Request& req,
                                              const BodyFraming& framing) {
  auto request = toApiRequest(req);
  if (!request)
    return statusReply(404);
  if (framing.kind == BodyFraming::Kind::invalid)
    return statusReply(400);
  auto admission = api.admit(*request);
  if (auto* refusal = std::get_if<ApiReply>(&admission))
    return std::move(*refusal);
  if (framing.kind == BodyFraming::Kind::length && framing.length > maxBodyBytes)
    return statusReply(413);
  return Admitted{std::move(*request), std::move(std::get<BackendApi::Admission>(admission))};
}

// Reads the body, stopping as soon as it passes the limit, whatever its framing. Returns the
// refusal when it is too large or cannot be read.
std::optional<ApiReply> readBody(const httplib::ContentReader& reader, const BodyFraming& framing,
                                 size_t maxBodyBytes, httplib::Response& res, std::string& body) {
  if (framing.kind == BodyFraming::Kind::length)
    body.reserve(framing.length);
  bool tooLarge = false;
  bool complete = reader([&](const char* data, size_t size) {
    if (size > maxBodyBytes - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, size);
    return true;
  });
  if (tooLarge)
    return statusReply(413);
  if (!complete) // the layer sets 415 for a coding it cannot undo
    return statusReply(res.status == 415 ? 415 : 400);
  return std::nullopt;
}

} // namespace

// The HTTP layer, serving one request at a time from a stream the gate hands over.
class BackendServer::Requests final : public httplib::Server {
public:
  // The layer takes a server without its own listening socket for one that is shutting down,
  // and then sends no reply bodies from providers: it is given a descriptor of its own.
  Requests() : placeholder_(::open("/dev/null", O_RDONLY | O_CLOEXEC)) { svr_sock_ = placeholder_; }
  ~Requests() override {
    if (placeholder_ >= 0)
      ::close(placeholder_);
  }
  Requests(const Requests&) = delete;
  Requests& operator=(const Requests&) = delete;

  // True when the connection may carry another request.
  bool serveOne(httplib::Stream& stream, bool lastRequest) {
    bool closed = false;
    bool ok = process_request(stream, lastRequest, closed, nullptr);
    return ok && !closed;
  }

private:
  int placeholder_;
};

namespace {

ssl_ctx_st* tlsContext(const ServerConfig& config) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context)
    return nullptr;
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_use_certificate_chain_file(context, config.tlsCertificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, config.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(context) != 1) {
    SSL_CTX_free(context);
    return nullptr;
  }
  return context;
}

} // namespace

BackendServer::BackendServer(const ServerConfig& config, const BackendApi& api)
    : config_(config), api_(api), server_(std::make_unique<Requests>()) {
  if (config_.usesTls() && !(tls_ = tlsContext(config_)))
    throw std::runtime_error("cannot load the TLS certificate or key");
  HttpLimits limits = config_.limits;
  // Room for a whole body sent in small chunks, and none for an endless chunk-size line.
  limits.maxBodyReadBytes = config_.maxBodyBytes * 2 + 64 * 1024;
  gate_ = std::make_unique<ConnectionGate>(limits, size_t(std::max(1, config_.workerThreads)), tls_,
                                           [this](GatedStream& stream, bool lastRequest) {
                                             return server_->serveOne(stream, lastRequest);
                                           });
  server_->set_payload_max_length(config_.maxBodyBytes);
  server_->set_read_timeout(
      std::chrono::duration_cast<std::chrono::seconds>(config_.limits.ioTimeout));
  server_->set_write_timeout(
      std::chrono::duration_cast<std::chrono::seconds>(config_.limits.ioTimeout));

  auto withoutBody = [this](const httplib::Request& req, httplib::Response& res) {
    serve(req, res, nullptr);
  };
  auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& reader) { serve(req, res, &reader); };
  server_->Get(".*", withoutBody);
  server_->Post(".*", withBody);
  server_->Put(".*", withBody);
  server_->Delete(".*", withBody);
  server_->Patch(".*", withBody);
  server_->set_expect_100_continue_handler(
      [this](const httplib::Request& req, httplib::Response& res) {
        return answerContinue(req, res);
      });
  httplib::Server::HandlerWithResponse fillError = [](const httplib::Request&,
                                                      httplib::Response& res) {
    // A reply that closes the connection is complete; saying so makes the layer add its
    // framing headers also on the "100 Continue" path, which otherwise leaves them out.
    if (res.content_provider_)
      return httplib::Server::HandlerResponse::Handled;
    // Replies made by the HTTP layer itself (bad request line, unknown method) get a JSON
    // error too; the bare 401 of a dead token stays bare.
    if (!res.body.empty() || res.status == 401)
      return httplib::Server::HandlerResponse::Unhandled;
    res.set_content(nlohmann::json{{"error", statusText(res.status)}}.dump(), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  };
  server_->set_error_handler(fillError);
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(R"({"error":"Internal server error"})", "application/json");
      });
}

void BackendServer::serve(const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader* reader) const {
  auto framing = BodyFraming::of(req);
  bool bodyPending = framing.carriesBody();
  auto admitted = admitHeaders(api_, config_.maxBodyBytes, req, framing);
  if (auto* refusal = std::get_if<ApiReply>(&admitted))
    return bodyPending ? respondAndClose(res, std::move(*refusal))
                       : respond(res, std::move(*refusal));
  auto& call = std::get<Admitted>(admitted);
  if (bodyPending && reader) {
    if (auto failure = readBody(*reader, framing, config_.maxBodyBytes, res, call.request.body))
      return respondAndClose(res, std::move(*failure));
    bodyPending = false;
  }
  // A body on a method that has none (GET) is not read, so the connection ends after it.
  ApiReply reply = api_.run(std::move(call.admission), call.request);
  bodyPending ? respondAndClose(res, std::move(reply)) : respond(res, std::move(reply));
}

int BackendServer::answerContinue(const httplib::Request& req, httplib::Response& res) const {
  auto admitted = admitHeaders(api_, config_.maxBodyBytes, req, BodyFraming::of(req));
  auto* refusal = std::get_if<ApiReply>(&admitted);
  if (!refusal)
    return 100;
  int status = refusal->status;
  respondAndClose(res, std::move(*refusal));
  return status;
}

BackendServer::~BackendServer() {
  stop();
  gate_.reset();
  if (tls_)
    SSL_CTX_free(tls_);
}

int BackendServer::bind() {
  return gate_->bind(config_.address, config_.port);
}

bool BackendServer::run() {
  return gate_->run();
}

void BackendServer::stop() {
  if (gate_)
    gate_->stop();
}

} // namespace orv

#include "server/BackendServer.h"

#include "base/Log.h"

#include <httplib.h>
#include <stdexcept>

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

// The request below the base path, or nothing when it is outside it.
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
  out.body = req.body;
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
  default:
    return status >= 500 ? "Internal server error" : "Request failed";
  }
}

} // namespace

BackendServer::BackendServer(const ServerConfig& config, const BackendApi& api)
    : config_(config), api_(api) {
  if (config_.usesTls()) {
    auto tls = std::make_unique<httplib::SSLServer>(config_.tlsCertificate.c_str(),
                                                    config_.tlsKey.c_str());
    if (!tls->is_valid())
      throw std::runtime_error("cannot load the TLS certificate or key");
    server_ = std::move(tls);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  int threads = config_.workerThreads;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(config_.maxBodyBytes);
  server_->set_keep_alive_max_count(1000);
  server_->set_keep_alive_timeout(5); // also bounds how long a stop waits for idle clients

  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    auto request = toApiRequest(req);
    ApiReply reply = request ? api_.handle(*request) : ApiReply::error(404, "Not found");
    res.status = reply.status;
    if (!reply.body.empty())
      res.set_content(reply.body, "application/json");
  };
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  server_->Put(".*", serve);
  server_->Delete(".*", serve);
  server_->Patch(".*", serve);
  httplib::Server::HandlerWithResponse fillError = [](const httplib::Request&,
                                                      httplib::Response& res) {
    // Replies made by the HTTP layer itself (oversized body, bad request line) get a JSON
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

BackendServer::~BackendServer() {
  stop();
}

int BackendServer::bind() {
  if (config_.port == 0)
    return server_->bind_to_any_port(config_.address);
  return server_->bind_to_port(config_.address, config_.port) ? config_.port : -1;
}

bool BackendServer::run() {
  return server_->listen_after_bind();
}

void BackendServer::stop() {
  if (server_)
    server_->stop();
}

} // namespace orv

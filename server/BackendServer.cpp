/*
 * Connects the connection gate to the API: it translates HTTP heads into API requests, sets up TLS
 * and supplies the two callbacks the gate runs. admit() judges a request on its head and leaves
 * the translated request and its admission in the exchange. serve() later uses both, once the gate
 * has put the body in, so it must only follow an admit() that refused nothing.
 */
#include "server/BackendServer.h"

#include "base/JsonParseBudget.h"
#include "base/MemoryHandBack.h"

#include "base/HexDigit.h"

#include "server/ApiRouter.h"
#include "server/ClientName.h"
#include "server/RecordBodies.h"

#include <openssl/ssl.h>
#include <stdexcept>

namespace orv {
namespace {

// Decodes "%XX" pairs and leaves a malformed one as it stands. In "a%2Fb" the digits are 2 and 15,
// and 2 * 16 + 15 = 47 is "/", giving "a/b"; "100%" and "%zz" come out unchanged.
std::string percentDecoded(const std::string& s, bool plusIsSpace) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hexDigitValue(s[i + 1]), lo = hexDigitValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += plusIsSpace && s[i] == '+' ? ' ' : s[i];
  }
  return out;
}

// Splits at "&" first and decodes afterwards, so an encoded "%26" stays inside its value.
// "a=1&b&a=2" gives "a" twice and "b" with an empty value; empty pairs are skipped. Only the first
// "=" divides, so "k=x=y" has the value "x=y".
void addQuery(const std::string& text, std::multimap<std::string, std::string>& query) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t amp = text.find('&', start);
    std::string pair = text.substr(start, amp == std::string::npos ? amp : amp - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      std::string key = pair.substr(0, eq);
      std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
      query.emplace(percentDecoded(key, true), percentDecoded(value, true));
    }
    if (amp == std::string::npos)
      break;
    start = amp + 1;
  }
}

// The request below the base path, without its body; nothing when it is outside the path.
std::optional<ApiRequest> toApiRequest(const HttpRequestHead& head) {
  size_t question = head.target.find('?');
  std::string rawPath = head.target.substr(0, question);
  const std::string base = ServerConfig::basePath;
  // The base must end at a segment boundary: with a base of "/x", the paths "/x" and "/x/a" pass,
  // while "/xy" does not.
  if (rawPath.compare(0, base.size(), base) != 0 ||
      (rawPath.size() > base.size() && rawPath[base.size()] != '/'))
    return std::nullopt;
  ApiRequest out;
  out.method = head.method == "HEAD" ? "GET" : head.method; // HEAD: a GET without its body
  // The path is split before its segments are decoded, so "%2F" inside a segment does not create a
  // new one. A "+" keeps its meaning here, unlike in the query.
  for (auto& segment : ApiRouter::splitPath(rawPath.substr(base.size())))
    out.segments.push_back(percentDecoded(segment, false));
  if (question != std::string::npos)
    addQuery(head.target.substr(question + 1), out.query);
  if (const std::string* authorization = head.header("Authorization"))
    out.authorization = *authorization;
  if (const std::string* key = head.header("Idempotency-Key"))
    out.idempotencyKey = *key;
  return out;
}

ssl_ctx_st* tlsContext(const ServerConfig& config) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context)
    return nullptr;
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  // Partial writes let SSL_write report progress on a large reply. The moving-buffer mode is
  // needed because the gate may retry a write after its output string has been reallocated.
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER |
                                SSL_MODE_RELEASE_BUFFERS);
  // The private key is checked against the certificate at start-up, so a mismatched pair fails
  // here and not in every handshake.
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
    : config_(config), api_(api) {
  // Throws before the gate exists; `tls_` is null then, so there is nothing to release.
  if (config_.usesTls() && !(tls_ = tlsContext(config_)))
    throw std::runtime_error("cannot load the TLS certificate or key");
  // The worker count is raised to at least 1 before the cast, since a negative number would become
  // a huge size_t. The callbacks capture `this`, so the server must stay at its address while the
  // gate lives.
  gate_ = std::make_unique<ConnectionGate>(
      config_.limits, config_.maxBodyBytes, size_t(std::max(1, config_.workerThreads)), tls_,
      [this](HttpExchange& exchange) { return admit(exchange); },
      [this](HttpExchange& exchange) { return serve(exchange); });
}

std::optional<ApiReply> BackendServer::admit(HttpExchange& exchange) const {
  auto request = toApiRequest(exchange.head);
  if (!request)
    return ApiReply::error(404, "Not found");
  // The route and token are judged before the size, so an oversized request to an unknown path
  // gets 404, not 413.
  auto admission = api_.admit(*request);
  if (auto* refusal = std::get_if<ApiReply>(&admission))
    return std::move(*refusal);
  if (exchange.framing.kind == BodyFraming::Kind::length &&
      exchange.framing.length > config_.maxBodyBytes)
    return ApiReply::error(413, "Request body is too large");
  auto& admitted = std::get<BackendApi::Admission>(admission);
  request->clientAddress = ClientName::of(exchange.peerAddress, exchange.peerUser);
  if (admitted.user) {
    request->parseOwner = "account:" + std::to_string(admitted.user->id);
  } else {
    // Before any account is known only small bodies are read (a login is a few hundred bytes).
    request->parseOwner = "address:" + request->clientAddress;
    // The limit is stored as well as compared, because a chunked body declares no length: the gate
    // passes this limit to the reader, which counts as the chunks arrive.
    exchange.bodyLimit = openRouteBodyLimit;
    if (exchange.framing.kind == BodyFraming::Kind::length &&
        exchange.framing.length > openRouteBodyLimit)
      return ApiReply::error(413, "Request body is too large");
  }
  exchange.request = std::move(*request);
  exchange.admission = std::move(std::get<BackendApi::Admission>(admission));
  return std::nullopt;
}

ApiReply BackendServer::serve(HttpExchange& exchange) const {
  ApiReply reply = api_.run(std::move(*exchange.admission), exchange.request);
  // A big body is done with once answered; its memory goes back to the system, not only to
  // the allocator, so that bursts of big bodies leave no lasting growth.
  if (exchange.request.body.size() >= JsonParseBudget::trimAfterCost) {
    // Swapping with an empty string gives up the buffer, whereas clear() would keep its capacity.
    std::string().swap(exchange.request.body);
    MemoryHandBack::soon();
  }
  return reply;
}

BackendServer::~BackendServer() {
  stop();
  // The gate goes first: its threads use this object through the callbacks, and it creates
  // sessions from `tls_`.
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

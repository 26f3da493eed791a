// TLS handshakes cost the server processor time; a slow one must never hold up the others.
#include "server/ConnectionGate.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace orv {
namespace {

using namespace std::chrono_literals;

// A server context with a fresh self-signed key, whose handshakes with clients that name the
// host "stall.test" wait at the client's hello until the test lets them go.
class StallingTlsContext {
public:
  StallingTlsContext() {
    context_ = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX_use_certificate(context_, cert);
    SSL_CTX_use_PrivateKey(context_, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    SSL_CTX_set_client_hello_cb(context_, &StallingTlsContext::hello, this);
  }
  ~StallingTlsContext() { SSL_CTX_free(context_); }

  ssl_ctx_st* context() const { return context_; }
  bool waitUntilStalled() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return stalled_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

private:
  static int hello(SSL* ssl, int*, void* arg) {
    const unsigned char* ext = nullptr;
    size_t length = 0;
    if (SSL_client_hello_get0_ext(ssl, TLSEXT_TYPE_server_name, &ext, &length) == 1 &&
        std::string(reinterpret_cast<const char*>(ext), length).find("stall.test") !=
            std::string::npos)
      static_cast<StallingTlsContext*>(arg)->stall();
    return SSL_CLIENT_HELLO_SUCCESS;
  }
  void stall() {
    std::unique_lock lock(mutex_);
    stalled_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
  }

  SSL_CTX* context_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stalled_ = false, released_ = false;
};

// One TLS client request; the reply's first line, or nothing when the server did not finish
// the handshake and answer within `limit`.
std::string tlsGet(int port, const char* host, std::chrono::seconds limit) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval timeout{limit.count(), 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  std::string line;
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(context);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    SSL_set_fd(ssl, fd);
    if (host)
      SSL_set_tlsext_host_name(ssl, host);
    const std::string request = "GET /x HTTP/1.1\r\nHost: x\r\n\r\n";
    char reply[512] = {};
    if (SSL_connect(ssl) == 1 && SSL_write(ssl, request.data(), int(request.size())) > 0 &&
        SSL_read(ssl, reply, sizeof reply - 1) > 0)
      line = std::string(reply, std::strcspn(reply, "\r"));
  }
  SSL_free(ssl);
  SSL_CTX_free(context);
  ::close(fd);
  return line;
}

TEST(TlsHandshakesTest, AHandshakeThatTakesLongHoldsUpNoOtherClient) {
  std::signal(SIGPIPE, SIG_IGN); // as the server's own main does
  StallingTlsContext tls;
  ConnectionGate gate(
      HttpLimits{}, 1 << 20, 4, tls.context(),
      [](HttpExchange&) { return std::optional<ApiReply>(); },
      [](HttpExchange&) {
        return ApiReply{200, "ok"};
      });
  int port = gate.bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread serving([&] { gate.run(); });

  std::thread slow([&] { tlsGet(port, "stall.test", 20s); });
  ASSERT_TRUE(tls.waitUntilStalled());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(tlsGet(port, nullptr, 3s), "HTTP/1.1 200 OK") << "client " << i;

  tls.release();
  slow.join();
  gate.stop();
  serving.join();
}

} // namespace
} // namespace orv

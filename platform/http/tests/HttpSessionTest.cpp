/*
 * Exercises the HTTP session against a real local server and checks both ends: the outcome the
 * caller gets and the requests the server recorded. Tests script the server, send through a helper
 * that blocks until the completion has run, then compare; one table test covers the address rules
 * without any network. Stalled replies play a server that stops answering. Where a session talks
 * to a server, the server is declared first, so that the session and its kept connections are
 * destroyed before it.
 */
#include "platform/http/testing/RecordingServer.h"

#include "platform/http/HttpAddress.h"
#include "platform/http/HttpSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace orv;
using orv::test::RecordingServer;

namespace {
// Makes send() synchronous: the completion stores the outcome from the session's thread while
// get() blocks the test. Calling this from inside a completion would block the very thread that
// has to deliver the outcome.
HttpSession::Outcome sendAndWait(HttpSession& session, HttpRequest request,
                                 Cancellable cancel = {}) {
  std::promise<HttpSession::Outcome> promise;
  session.send(std::move(request), cancel,
               [&](HttpSession::Outcome o) { promise.set_value(std::move(o)); });
  return promise.get_future().get();
}

// `path` is appended to the server's base path, so recorded targets carry that prefix too.
// `scheme` must match the constructor the server was made with.
HttpRequest requestTo(const RecordingServer& server, const std::string& method,
                      const std::string& path, std::string scheme = "http") {
  HttpRequest r;
  r.method = method;
  r.url = server.base(scheme) + path;
  return r;
}
} // namespace

TEST(HttpSession, SendsOnlyTheHeadersTheRequestCarries) {
  RecordingServer server;
  HttpSession session;
  auto get = requestTo(server, "GET", "/api/notes?x=1");
  get.setHeader("Accept", "application/json");
  auto post = requestTo(server, "POST", "/api/auth/logout"); // no body
  auto put = requestTo(server, "PUT", "/api/user/dictionary");
  put.setHeader("Content-Type", "application/json");
  put.body = std::string(5000, 'x'); // large enough that curl would otherwise ask "Expect"
  auto del = requestTo(server, "DELETE", "/api/notes/4");

  // Each request is finished before the next is sent, so the server's record is in the order of
  // this list.
  for (auto* r : {&get, &post, &put, &del}) {
    auto outcome = sendAndWait(session, *r);
    ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome));
    EXPECT_EQ(std::get<HttpResponse>(outcome).status, 200) << r->method;
    EXPECT_EQ(std::get<HttpResponse>(outcome).body, "{}");
  }
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/functions/v1/orvindle-api/api/notes?x=1");
  EXPECT_EQ(seen[0].header("accept"), "application/json");
  EXPECT_FALSE(seen[0].has("content-type"));
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_FALSE(seen[1].has("content-type"));
  EXPECT_FALSE(seen[1].has("accept"));
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(seen[2].method, "PUT");
  EXPECT_EQ(seen[2].header("content-type"), "application/json");
  EXPECT_FALSE(seen[2].has("expect"));
  EXPECT_EQ(seen[2].body.size(), 5000u);
  EXPECT_EQ(seen[3].method, "DELETE");
  EXPECT_EQ(seen[3].body, "");
  EXPECT_FALSE(seen[3].has("content-type"));
}

TEST(HttpSession, ReusesOneConnectionForSuccessiveCalls) {
  RecordingServer server;
  HttpSession session;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(std::holds_alternative<HttpResponse>(
        sendAndWait(session, requestTo(server, "GET", "/api/notes"))));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  // remotePort is the client's end of the connection: equal ports in successive requests mean the
  // same TCP connection was used again.
  EXPECT_EQ(seen[0].remotePort, seen[1].remotePort);
  EXPECT_EQ(seen[1].remotePort, seen[2].remotePort);
}

TEST(HttpSession, StalledServerEndsAtTheRequestTimeOut) {
  RecordingServer server;
  server.replyAlways({.stall = true});
  HttpSession session;
  auto r = requestTo(server, "GET", "/api/notes");
  // Takes the place of the session's 30-second idle limit for this request.
  r.timeout = 1;
  auto start = std::chrono::steady_clock::now();
  auto outcome = sendAndWait(session, r);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(std::holds_alternative<TransportError>(outcome));
  EXPECT_EQ(std::get<TransportError>(outcome).code, TransportError::Code::timedOut);
  // The lower bound leaves a little room for timer rounding. The upper one is far below both the
  // session's default of 30 seconds and the server's own 30-second hold, so passing means that the
  // request's limit ended the transfer.
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 5.0);
}

TEST(HttpSession, WholeTransferLimitIsInjectable) {
  RecordingServer server;
  server.replyAlways({.stall = true});
  // The idle limit stays at 30 seconds so that a quick time-out can come only from the one-second
  // limit on the whole transfer.
  HttpSession session(HttpSession::Configuration{.idleTimeout = 30, .transferTimeout = 1});
  auto outcome = sendAndWait(session, requestTo(server, "GET", "/api/notes"));
  ASSERT_TRUE(std::holds_alternative<TransportError>(outcome));
  EXPECT_EQ(std::get<TransportError>(outcome).code, TransportError::Code::timedOut);
}

TEST(HttpSession, CancellingEndsTheTransferWithCancelled) {
  RecordingServer server;
  server.replyAlways({.stall = true});
  HttpSession session;
  Cancellable cancel;
  std::promise<HttpSession::Outcome> promise;
  session.send(requestTo(server, "GET", "/api/notes"), cancel,
               [&](HttpSession::Outcome o) { promise.set_value(std::move(o)); });
  // Waiting until the server has recorded the request makes sure that a transfer under way is
  // cancelled, not one still queued. The test relies on the copy of `cancel` given to send()
  // sharing its state with this one.
  ASSERT_TRUE(server.waitFor(1));
  cancel.cancel();
  auto outcome = promise.get_future().get();
  ASSERT_TRUE(std::holds_alternative<TransportError>(outcome));
  EXPECT_EQ(std::get<TransportError>(outcome).code, TransportError::Code::cancelled);
}

TEST(HttpSession, RefusedConnectionAndPlainHttpToOtherHosts) {
  HttpSession session;
  int freePort;
  {
    // Starting a server and destroying it yields a port number that was free a moment ago and on
    // which nothing listens any more.
    RecordingServer gone;
    freePort = gone.port();
  }
  HttpRequest r;
  r.url = "http://127.0.0.1:" + std::to_string(freePort) + "/api/notes";
  auto refused = sendAndWait(session, r);
  ASSERT_TRUE(std::holds_alternative<TransportError>(refused));
  EXPECT_EQ(std::get<TransportError>(refused).code, TransportError::Code::cannotConnectToHost);

  // Plain http is permitted to loopback addresses, as in the request above, but not to other
  // hosts. The code expected is unsupportedURL, which tells this refusal from a failed lookup or
  // connection.
  r.url = "http://example.com/api/notes";
  auto plain = sendAndWait(session, r);
  ASSERT_TRUE(std::holds_alternative<TransportError>(plain));
  EXPECT_EQ(std::get<TransportError>(plain).code, TransportError::Code::unsupportedURL);
}

TEST(HttpSession, TlsWithTheTestAuthorityAndWithoutIt) {
  std::string why;
  auto cert = orv::test::TestCertificate::make(&why);
  ASSERT_TRUE(cert) << why;
  RecordingServer server(cert->certFile, cert->keyFile);
  server.replyAlways({.body = R"({"ok":true})"});

  // A self-signed certificate is its own root, so the server's certificate file doubles as the CA
  // bundle.
  HttpSession trusting(HttpSession::Configuration{.caFile = cert->certFile});
  auto ok = sendAndWait(trusting, requestTo(server, "GET", "/api/auth/me", "https"));
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(ok)) << std::get<TransportError>(ok).detail;
  EXPECT_EQ(std::get<HttpResponse>(ok).body, R"({"ok":true})");

  HttpSession system; // the system store does not know the test's certificate
  auto refused = sendAndWait(system, requestTo(server, "GET", "/api/auth/me", "https"));
  ASSERT_TRUE(std::holds_alternative<TransportError>(refused));
  EXPECT_EQ(std::get<TransportError>(refused).code, TransportError::Code::secureConnectionFailed);
}

TEST(HttpAddress, WellFormedAndPermitted) {
  struct Case {
    const char* url;
    bool wellFormed, permitted;
  } cases[] = {
      {"https://api.example.com/functions/v1/orvindle-api/api/notes", true, true},
      {"http://127.0.0.1:8787/x/api/actions?status=open&noteId=4", true, true},
      {"http://localhost:1/x", true, true},
      {"http://[::1]:1/x", true, true},
      {"http://127.9.9.9/x", true, true},
      {"http://api.example.com/x", true, false},
      {"http://128.0.0.1/x", true, false},
      {"https://h/api/meetings/a%20b/analyse", true, true},
      {"https://h/api/notes/a b", false, false},
      {"https://h/api/notes/{id}", false, false},
      {"https://h/api/notes/%zz", false, false},
      {"https://h/api/notes/\xc3\xa9", false, false},
      {"ftp://h/x", false, false},
      {"/api/notes", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HttpAddress::isWellFormed(c.url), c.wellFormed) << c.url;
    EXPECT_EQ(HttpAddress::isPermitted(c.url), c.permitted) << c.url;
  }
}

TEST(HttpSession, ABodySinkTakesTheBodyPieceByPieceAndMayStopIt) {
  RecordingServer server;
  // 3 << 20 is 3,145,728 bytes, enough for the body to arrive in several pieces; the check that
  // `heads` has more than one entry depends on it.
  std::string body(3 << 20, 'm');
  server.replyAlways({200, body, "application/octet-stream"});
  HttpSession session;
  auto request = requestTo(server, "GET", "/model.bin");
  std::string received;
  std::vector<HttpResponseHead> heads;
  request.bodySink = [&](const HttpResponseHead& head, std::string_view piece) {
    heads.push_back(head);
    received.append(piece);
    return true;
  };
  auto outcome = sendAndWait(session, request);
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome));
  EXPECT_EQ(std::get<HttpResponse>(outcome).status, 200);
  EXPECT_TRUE(std::get<HttpResponse>(outcome).body.empty()); // not kept twice
  EXPECT_EQ(received, body);
  ASSERT_GT(heads.size(), 1u);
  EXPECT_EQ(heads.front().status, 200);
  EXPECT_EQ(heads.front().contentLength, body.size());

  // A sink that returns false ends the transfer with the same code as a cancelled request,
  // although the server has answered with status 200.
  request.bodySink = [](const HttpResponseHead&, std::string_view) { return false; };
  outcome = sendAndWait(session, request);
  ASSERT_TRUE(std::holds_alternative<TransportError>(outcome));
  EXPECT_EQ(std::get<TransportError>(outcome).code, TransportError::Code::cancelled);
}

TEST(HttpSession, RedirectsAreFollowedOnlyWhenAskedAndOnlyToHttps) {
  std::string why;
  auto certificate = test::TestCertificate::make(&why);
  ASSERT_TRUE(certificate) << why;
  RecordingServer secure(certificate->certFile, certificate->keyFile);
  // Servers outlive the session, whose kept-alive connections would hold them open on the way.
  RecordingServer plain;
  // The Location is built when a request comes in, from the port the server was given at
  // construction. Any target other than /moved gets the final answer.
  secure.script([&](const RecordingServer::Recorded& r) {
    if (r.target.ends_with("/moved"))
      return RecordingServer::Reply{302,          "",
                                    "text/plain", false,
                                    std::nullopt, {{"Location", secure.base("https") + "/final"}}};
    return RecordingServer::Reply{200, "arrived", "text/plain"};
  });
  HttpSession session(HttpSession::Configuration{30, 300, certificate->certFile});
  auto moved = requestTo(secure, "GET", "/moved", "https");
  auto outcome = sendAndWait(session, moved);
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome));
  EXPECT_EQ(std::get<HttpResponse>(outcome).status, 302); // not followed unless asked
  moved.followRedirects = true;
  outcome = sendAndWait(session, moved);
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(outcome));
  EXPECT_EQ(std::get<HttpResponse>(outcome).body, "arrived");

  // A redirect to plain http is refused even from a loopback address.
  plain.replyAlways(
      {302, "", "text/plain", false, std::nullopt, {{"Location", plain.base() + "/elsewhere"}}});
  // This first request is itself plain http to loopback and so permitted; the error can only come
  // from the redirect.
  auto toPlain = requestTo(plain, "GET", "/moved");
  toPlain.followRedirects = true;
  outcome = sendAndWait(session, toPlain);
  ASSERT_TRUE(std::holds_alternative<TransportError>(outcome));
  // One recorded request shows that /elsewhere was never fetched; following the redirect would
  // have added a second.
  EXPECT_EQ(plain.count(), 1u);
}

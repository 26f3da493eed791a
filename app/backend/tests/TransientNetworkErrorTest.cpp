/*
 * Checks which failures isTransientNetworkError counts as passing, first with errors built by hand
 * and then with errors that real client calls deliver. The table fixes the answer for each error
 * directly, while the second test gets its errors from a test server's replies and from a port
 * that refuses connections. Together they show that the classifier and the client agree on the
 * exception types passed between them.
 */
#include "APIClientSupport.h"

#include "app/backend/Empty.h"
#include "app/backend/TransientNetworkError.h"
#include "platform/http/TransportError.h"
#include "base/DecodeError.h"
#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orv;
using orv::test::BackendTest;

namespace {

// E is deduced from the argument, so the stored exception has the same type that a throw of that
// value would have.
template <class E> std::exception_ptr errorOf(E e) {
  return std::make_exception_ptr(std::move(e));
}
TransportError transport(TransportError::Code code) {
  return {code, "detail"};
}

TEST(TransientNetworkError, TellsPassingFailuresFromLastingOnes) {
  using C = TransportError::Code;
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool transient;
  };
  // The 5xx rows include both ends of the range, 500 and 599. Status 429 and noInternet count as
  // lasting here, and the last row requires a null exception_ptr to be accepted and answered with
  // false.
  const Case cases[] = {
      {"server error 500", errorOf(NetworkError::serverError(500)), true},
      {"server error 502", errorOf(NetworkError::serverError(502)), true},
      {"server error 503", errorOf(NetworkError::serverError(503)), true},
      {"server error 599", errorOf(NetworkError::serverError(599)), true},
      {"timed out", errorOf(transport(C::timedOut)), true},
      {"connection lost", errorOf(transport(C::networkConnectionLost)), true},
      {"cannot connect", errorOf(transport(C::cannotConnectToHost)), true},
      {"cannot find host", errorOf(transport(C::cannotFindHost)), true},
      {"TLS set-up", errorOf(transport(C::secureConnectionFailed)), true},
      {"cancelled", errorOf(transport(C::cancelled)), false},
      {"unsupported URL", errorOf(transport(C::unsupportedURL)), false},
      {"other transport failure", errorOf(transport(C::other)), false},
      {"no internet", errorOf(NetworkError::noInternet()), false},
      {"unauthorized", errorOf(NetworkError::unauthorized()), false},
      {"client error 429", errorOf(NetworkError::clientError(429)), false},
      {"api error", errorOf(NetworkError::apiError("Nope")), false},
      {"unknown status", errorOf(NetworkError::unknown(302)), false},
      {"invalid URL", errorOf(NetworkError::invalidURL()), false},
      {"invalid response", errorOf(NetworkError::invalidResponse()), false},
      {"network decoding error", errorOf(NetworkError::decodingError("bad")), false},
      {"decoding error", errorOf(DecodeError::custom("", "bad")), false},
      {"meeting error", errorOf(MeetingLiveError::helperUnavailable()), false},
      {"standard exception", errorOf(std::runtime_error("boom")), false},
      {"no error", nullptr, false},
  };
  // All rows share one expectation line, so the row's name is the only thing that tells a failing
  // case from the others.
  for (const auto& c : cases)
    EXPECT_EQ(isTransientNetworkError(c.error), c.transient) << c.name;
}

// The client hands transport failures on unwrapped; the test must see them as they come.
class TransientFromClient : public BackendTest {};

TEST_F(TransientFromClient, ServerErrorAndRefusedConnectionAreTransientClientErrorIsNot) {
  server.replyAlways({503, R"({"error":"busy"})"});
  auto busy = await<Empty>([&](auto done) { client->get<Empty>("/api/x", done); });
  EXPECT_TRUE(isTransientNetworkError(busy.error()));

  server.replyAlways({429, R"({"nothing":1})"});
  auto limited = await<Empty>([&](auto done) { client->get<Empty>("/api/x", done); });
  EXPECT_FALSE(isTransientNetworkError(limited.error()));

  // A port that was bound and released: nothing listens there.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which makes bind pick a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // getsockname reads back the port that bind picked; length goes in as the buffer size and comes
  // out as the size used.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  auto closed = makeClient("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  auto refused = await<Empty>([&](auto done) { closed->get<Empty>("/api/x", done); });
  // The type is asserted first, so that the next check is known to judge a transport failure and
  // not, say, a server error that is transient as well.
  ASSERT_TRUE(refused.failedWith<TransportError>());
  EXPECT_TRUE(isTransientNetworkError(refused.error()));
}

} // namespace

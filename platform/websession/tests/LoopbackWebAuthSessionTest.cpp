/*
 * Tests the loopback sign-in session over real TCP connections, with a manual clock as its
 * executor and a scripted workspace in place of the browser. A test claims a redirect, starts the
 * session, and then ends it with a request, a cancel, the time limit or a browser failure. The
 * completion from record() writes into the fixture's `ending`, where the call count shows whether
 * a result was reported twice. Completions need the clock to be pumped, whereas the sockets work
 * in real time, so the tests poll for what depends on both.
 */
#include "platform/websession/LoopbackWebAuthSession.h"

#include "base/ManualClock.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include "base/tests/RunUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace orv;

namespace {

// A raw connection to the listener, so that any request can be sent as written.
class Connection {
public:
  explicit Connection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Five seconds without data ends a read, so a listener that does not answer fails the test
    // instead of hanging it.
    timeval limit{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { ::close(fd_); }
  bool connected() const { return connected_; }
  // Sends the request and reads until the listener closes the connection.
  std::string exchange(const std::string& request) {
    ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    ssize_t n;
    // recv gives 0 when the listener closes and -1 on an error or the time limit; either way the
    // bytes received so far are returned.
    while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
      reply.append(buffer, static_cast<size_t>(n));
    return reply;
  }

private:
  int fd_ = -1;
  bool connected_ = false;
};

std::string get(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

int portOf(const std::string& redirect) {
  auto colon = redirect.rfind(':');
  return std::stoi(redirect.substr(colon + 1));
}

// What the completion reported. `calls` tells a missing result (0) and a repeated one (2 or more)
// from the single call that is expected.
struct Ending {
  int calls = 0;
  std::optional<std::string> url;
  std::optional<WebAuthSessionError> error;
};

class LoopbackWebAuthSessionTest : public ::testing::Test {
protected:
  WebAuthSession::Completion record() {
    // Captures the fixture, so a completion still queued after its session is gone can write to
    // `ending`.
    return [this](std::optional<std::string> url, std::optional<WebAuthSessionError> error) {
      ++ending.calls;
      ending.url = std::move(url);
      ending.error = error;
    };
  }
  template <class Done> bool pumpUntil(Done done) { return test::runUntil(clock, done); }
  // Opens a new connection for each check, because the listening socket may close slightly later
  // than the session's result is reported.
  bool refused(int port) {
    return pumpUntil([&] { return !Connection(port).connected(); });
  }

  ManualClock clock;
  ScriptedWorkspace workspace;
  Ending ending;
};

} // namespace

TEST_F(LoopbackWebAuthSessionTest, OnlyAGetOnTheRedirectPathEndsTheSessionOnce) {
  LoopbackWebAuthSession session(workspace, clock);
  auto redirect = session.prepareRedirect("http://127.0.0.1/oauthredirect");
  ASSERT_TRUE(redirect);
  int port = portOf(*redirect);
  EXPECT_EQ(*redirect, "http://127.0.0.1:" + std::to_string(port) + "/oauthredirect");
  ASSERT_TRUE(session.start("https://provider.example/auth?x=1", "orvindle", record()));
  EXPECT_EQ(workspace.openedURLs(), std::vector<std::string>{"https://provider.example/auth?x=1"});

  // A browser's idle pre-connection holds nothing up.
  Connection idle(port);
  // This connection stays open and silent through the requests below, so a listener that served
  // one connection to its end before the next would stall here.
  ASSERT_TRUE(idle.connected());
  // Between them these try other paths, a path that merely begins or ends like the redirect's,
  // other methods on the right path, a target without its leading slash, and text that is no HTTP
  // request.
  for (const std::string& ignored : std::vector<std::string>{
           get("/favicon.ico"), get("/oauthredirectX?code=c"), get("/other/oauthredirect?code=c"),
           "POST /oauthredirect?code=c HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
           "HEAD /oauthredirect?code=c HTTP/1.1\r\n\r\n", "GET oauthredirect HTTP/1.1\r\n\r\n",
           "garbage\r\n\r\n"}) {
    Connection c(port);
    EXPECT_NE(c.exchange(ignored).find("HTTP/1.1 404"), std::string::npos) << ignored;
  }
  // Runs whatever the ignored requests might have posted; without it a count of 0 would prove
  // nothing.
  clock.runPending();
  EXPECT_EQ(ending.calls, 0);

  Connection browser(port);
  std::string page = browser.exchange(get("/oauthredirect?code=4%2F0abc&state=S1"));
  // rfind with position 0 can match at the start alone, so this checks that the reply begins with
  // the status line.
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Cache-Control: no-store"), std::string::npos);
  EXPECT_NE(page.find("You can close this tab"), std::string::npos);
  ASSERT_TRUE(pumpUntil([&] { return ending.calls > 0; }));
  // The query must arrive as the browser sent it: "4%2F0abc" stays escaped and is not decoded to
  // "4/0abc".
  EXPECT_EQ(ending.url,
            "http://127.0.0.1:" + std::to_string(port) + "/oauthredirect?code=4%2F0abc&state=S1");
  EXPECT_FALSE(ending.error);

  // The session is over: the listener is gone and nothing else is reported.
  EXPECT_TRUE(refused(port));
  // Neither a late cancel nor the passing of the whole time limit may add a second call.
  session.cancel();
  clock.advance(LoopbackWebAuthSession::defaultTimeLimit);
  EXPECT_EQ(ending.calls, 1);
}

TEST_F(LoopbackWebAuthSessionTest, OnlyALoopbackHttpRedirectCanBeClaimed) {
  // The cases cover custom schemes, https, other hosts including "localhost" and the IPv6
  // loopback, a missing path, a query, a fragment, user information and text that is no URL.
  for (const char* uri :
       {"orvindle://oauth-callback/microsoft", "com.googleusercontent.apps.1-a:/oauthredirect",
        "https://127.0.0.1/cb", "http://localhost/cb", "http://[::1]/cb", "http://10.0.0.1/cb",
        "http://127.0.0.1", "http://127.0.0.1/cb?x=1", "http://127.0.0.1/cb#f",
        "http://u@127.0.0.1/cb", "not a url"}) {
    // A new session for each URI, so that a refusal comes from the URI and not from an earlier
    // claim on the same session.
    LoopbackWebAuthSession session(workspace, clock);
    EXPECT_FALSE(session.prepareRedirect(uri)) << uri;
  }
  LoopbackWebAuthSession session(workspace, clock);
  // The scheme is matched without regard to case, and port 0 counts as no port.
  auto redirect = session.prepareRedirect("HTTP://127.0.0.1:0/oauth-callback/microsoft");
  ASSERT_TRUE(redirect);
  EXPECT_NE(redirect->find("/oauth-callback/microsoft"), std::string::npos);
  EXPECT_FALSE(session.prepareRedirect("http://127.0.0.1/again")); // once per session
}

TEST_F(LoopbackWebAuthSessionTest, CancellingOrTheTimeLimitEndsItAsCancelled) {
  {
    LoopbackWebAuthSession session(workspace, clock);
    int port = portOf(*session.prepareRedirect("http://127.0.0.1/cb"));
    ASSERT_TRUE(session.start("https://p.example/", "orvindle", record()));
    session.cancel();
    // The second cancel comes before the clock runs the first one's completion, and the count must
    // still be 1.
    session.cancel();
    clock.runPending();
    EXPECT_EQ(ending.calls, 1);
    ASSERT_TRUE(ending.error);
    EXPECT_EQ(ending.error->code, WebAuthSessionError::Code::canceledLogin);
    EXPECT_TRUE(refused(port));
  }
  // The blocks share the fixture, so the record is cleared before the next session.
  ending = {};
  {
    LoopbackWebAuthSession session(workspace, clock, std::chrono::minutes(10));
    int port = portOf(*session.prepareRedirect("http://127.0.0.1/cb"));
    ASSERT_TRUE(session.start("https://p.example/", "orvindle", record()));
    // 599 seconds is one short of the ten-minute limit; the next second makes 600 and must end the
    // session.
    clock.advanceSeconds(599);
    EXPECT_EQ(ending.calls, 0);
    clock.advanceSeconds(1);
    EXPECT_EQ(ending.calls, 1);
    ASSERT_TRUE(ending.error);
    EXPECT_EQ(ending.error->code, WebAuthSessionError::Code::canceledLogin);
    EXPECT_EQ(ending.error->description(), "The sign-in was cancelled.");
    EXPECT_TRUE(refused(port)); // a late redirect finds nobody
  }
  ending = {};
  {
    // Going away ends a running session too.
    auto session = std::make_unique<LoopbackWebAuthSession>(workspace, clock);
    session->prepareRedirect("http://127.0.0.1/cb");
    ASSERT_TRUE(session->start("https://p.example/", "orvindle", record()));
    session.reset();
    // The session no longer exists when its completion runs here, so the completion must not
    // depend on it.
    clock.runPending();
    EXPECT_EQ(ending.calls, 1);
    EXPECT_EQ(ending.error->code, WebAuthSessionError::Code::canceledLogin);
  }
}

TEST_F(LoopbackWebAuthSessionTest, ASessionThatCannotStartReportsNothing) {
  {
    LoopbackWebAuthSession session(workspace, clock);
    EXPECT_FALSE(session.start("https://p.example/", "orvindle", record())); // not prepared
  }
  // From here on the workspace reports that no browser could be opened.
  workspace.setOpenURLResult(false);
  {
    LoopbackWebAuthSession session(workspace, clock);
    int port = portOf(*session.prepareRedirect("http://127.0.0.1/cb"));
    EXPECT_FALSE(session.start("https://p.example/", "orvindle", record()));
    EXPECT_TRUE(refused(port));
    session.cancel();
  }
  // Passes the full time limit to show that a failed start left no timer behind that could still
  // report.
  clock.advance(LoopbackWebAuthSession::defaultTimeLimit);
  EXPECT_EQ(ending.calls, 0);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

// A browser handler that starts and then fails (xdg-open with no browser) ends the session at
// once as not started, instead of leaving it to the time limit.
TEST_F(LoopbackWebAuthSessionTest, ABrowserThatFailsAfterStartingEndsTheSessionAtOnce) {
  LoopbackWebAuthSession session(workspace, clock);
  int port = portOf(*session.prepareRedirect("http://127.0.0.1/cb"));
  ASSERT_TRUE(session.start("https://p.example/", "orvindle", record()));
  // A successful open alone must not end the session, so the queue is run once before the failure
  // is played.
  clock.runPending();
  EXPECT_EQ(ending.calls, 0);
  // The join ensures the failure has been reported before the clock is pumped.
  std::thread([this] { workspace.failOpenedURL(); }).join(); // as the reaping thread reports it
  ASSERT_TRUE(pumpUntil([&] { return ending.calls > 0; }));
  ASSERT_TRUE(ending.error);
  EXPECT_EQ(ending.error->code, WebAuthSessionError::Code::failedToStart);
  EXPECT_TRUE(refused(port));
  clock.advance(LoopbackWebAuthSession::defaultTimeLimit); // the time limit adds nothing
  EXPECT_EQ(ending.calls, 1);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

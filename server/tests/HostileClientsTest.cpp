#include "RawConnection.h"
#include "ServerFixture.h"
#include "base/StrictJson.h"
#include "server/RecordBodies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

const std::string unknownPath = std::string(ServerConfig::basePath) + "/api/nothing-here";

std::string getRequest(const std::string& target = unknownPath) {
  return "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n";
}

// Sends up to `megabytes` MB of `fill` in 1 MB blocks, until the server stops taking them; how
// many bytes went.
size_t sendMegabytes(test::RawConnection& connection, char fill, size_t megabytes) {
  std::string block(1024 * 1024, fill);
  size_t sent = 0;
  while (sent < megabytes * 1024 * 1024 && connection.send(block))
    sent += block.size();
  return sent;
}

class HostileClientsTest : public test::ServerFixture {
protected:
  void configure(ServerConfig& config) override {
    config.limits.headDeadline = 2s;
    config.limits.requestDeadline = 4s;
  }
  // Opens `count` connections from `from` that send `opening` and then nothing.
  std::vector<std::unique_ptr<test::RawConnection>> hold(size_t count, const std::string& opening,
                                                         const char* from = "127.0.0.1") {
    std::vector<std::unique_ptr<test::RawConnection>> held;
    for (size_t i = 0; i < count; ++i) {
      held.push_back(std::make_unique<test::RawConnection>(port, from));
      if (!opening.empty())
        held.back()->send(opening);
    }
    return held;
  }
};

TEST_F(HostileClientsTest, ANormalRequestIsAnsweredWhileHundredsOfClientsHoldConnections) {
  // Idle ones, ones stuck in their request line, and ones whose body never comes (which do
  // reach a worker), from several addresses.
  auto idle = hold(200, "");
  auto slowHeads = hold(150, "GET " + unknownPath + " HTTP/1.1\r\nHo", "127.0.0.2");
  auto noBodies =
      hold(150, "POST " + unknownPath + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n",
           "127.0.0.3");
  for (int round = 0; round < 3; ++round) {
    for (auto& c : slowHeads)
      c->send("s"); // a byte now and then
    test::RawConnection mine(port, "127.0.0.4");
    ASSERT_TRUE(mine.send(getRequest()));
    auto reply = mine.readReply(1500ms);
    ASSERT_TRUE(reply) << "round " << round;
    EXPECT_EQ(reply->status, 404);
  }
  // The same address as the idle crowd is served too: the longest-waiting of them makes room.
  test::RawConnection sameAddress(port);
  ASSERT_TRUE(sameAddress.send(getRequest()));
  auto reply = sameAddress.readReply(1500ms);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
}

TEST_F(HostileClientsTest, OneAddressHoldsAtMostItsShareOfConnections) {
  auto crowd = hold(300, "");
  std::this_thread::sleep_for(300ms); // all of them accepted
  size_t closed = 0;
  for (auto& c : crowd)
    closed += c->closedByServer(10ms) ? 1 : 0;
  EXPECT_GE(closed, 300u - HttpLimits{}.maxConnectionsPerAddress);
}

TEST_F(HostileClientsTest, HeadsAndBodiesThatDoNotArriveInTimeEndTheConnection) {
  test::RawConnection trickle(port);
  ASSERT_TRUE(trickle.send("GET " + unknownPath + " HTTP/1.1\r\n"));
  auto started = std::chrono::steady_clock::now();
  std::optional<test::RawConnection::Reply> reply;
  while (!reply && std::chrono::steady_clock::now() - started < 8s) {
    trickle.send("X-A: b\r\n"); // one header line at a time, never the blank line
    reply = trickle.readReply(200ms);
  }
  ASSERT_TRUE(reply) << "the head deadline never ended it";
  EXPECT_EQ(reply->status, 408);
  EXPECT_TRUE(trickle.closedByServer(2s));

  test::RawConnection idle(port);
  EXPECT_TRUE(idle.closedByServer(8s));

  test::RawConnection slowBody(port);
  ASSERT_TRUE(slowBody.send("POST " + unknownPath +
                            " HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\nabc"));
  EXPECT_TRUE(slowBody.closedByServer(8s));
}

TEST_F(HostileClientsTest, OverlongLinesAndHeadsAreRefusedBeforeTheyAreBuffered) {
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"request line", "GET /" + std::string(64 * 1024, 'a'), 414},
      {"header line", "GET / HTTP/1.1\r\nX-Long: " + std::string(64 * 1024, 'a'), 431},
      {"many headers",
       "GET / HTTP/1.1\r\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 2000; ++i)
               lines += "X-H" + std::to_string(i) + ": v\r\n";
             return lines;
           }(),
       431},
  };
  for (const auto& c : cases) {
    test::RawConnection connection(port);
    connection.send(c.bytes); // may fail part way: the server stops reading
    auto reply = connection.readReply(3s);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_EQ(reply->status, c.status) << c.what;
    EXPECT_TRUE(connection.closedByServer(2s)) << c.what;
  }

  // A 200 MB line is never read whole: the server answers and closes long before.
  test::RawConnection huge(port);
  huge.send("GET /");
  const size_t sent = sendMegabytes(huge, 'a', 200);
  EXPECT_LT(sent, 200u * 1024 * 1024);
}

TEST_F(HostileClientsTest, MalformedRequestsAreRefusedAndTheirConnectionClosed) {
  std::string token = signup("ann@example.com");
  const std::string chunked = "POST " + path("/api/notes") +
                              " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                              "\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string line = "GET " + unknownPath;
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"head ended by bare LFs", line + " HTTP/1.1\nHost: x\n\n", 400},
      {"one header line ended by a bare LF", line + " HTTP/1.1\r\nHost: x\nX-A: b\r\n\r\n", 400},
      {"space before a header's colon", line + " HTTP/1.1\r\nHost : x\r\n\r\n", 400},
      {"folded header line", line + " HTTP/1.1\r\nHost: x\r\nX-A: b\r\n c\r\n\r\n", 400},
      {"request line without a version", "GET\r\nHost: x\r\n\r\n", 400},
      {"unknown version", line + " HTTP/3.7\r\nHost: x\r\n\r\n", 400},
      {"no Host", line + " HTTP/1.1\r\n\r\n", 400},
      {"two Hosts", line + " HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", 400},
      {"control character in a value", line + " HTTP/1.1\r\nHost: x\r\nX-A: \x01\r\n\r\n", 400},
      // A name cut at a NUL must never count as the name before it.
      {"NUL in Host's name", line + " HTTP/1.1\r\nHost\0: x\r\n\r\n"s, 400},
      {"NUL in a header name", line + " HTTP/1.1\r\nHost: x\r\nX\0A: b\r\n\r\n"s, 400},
      {"NUL in Content-Length's name",
       "POST " + path("/api/notes") + " HTTP/1.1\r\nHost: x\r\nContent-Length\0X: 3\r\n\r\nabc"s,
       400},
      {"NUL in Transfer-Encoding's name",
       "POST " + path("/api/notes") +
           " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding\0X: chunked\r\n\r\n0\r\n\r\n"s,
       400},
      {"control character in a header name", line + " HTTP/1.1\r\nHost: x\r\nX\x01A: b\r\n\r\n",
       400},
      {"DEL in a header name", line + " HTTP/1.1\r\nHost: x\r\nX\x7f: b\r\n\r\n", 400},
      {"oversized chunk-size line", chunked + "1;" + std::string(4096, 'e'), 400},
      {"chunk size beyond the body's limit", chunked + std::string(40, 'f') + "\r\n", 413},
      {"chunk-size line ended by a bare LF", chunked + "3\nabc\r\n0\r\n\r\n", 400},
      {"chunk data not followed by CRLF", chunked + "3\r\nabcXY0\r\n\r\n", 400},
      {"chunk size that is not hex", chunked + "zz\r\n", 400},
  };
  for (const auto& c : cases) {
    test::RawConnection connection(port);
    // A well-formed request right behind must never be answered: nothing after a malformed
    // request can be trusted.
    connection.send(c.bytes + getRequest());
    auto reply = connection.readReply(3s);
    ASSERT_TRUE(reply) << c.what;
    EXPECT_EQ(reply->status, c.status) << c.what;
    EXPECT_TRUE(reply->hasHeader("Connection: close")) << c.what;
    EXPECT_FALSE(connection.readReply(2s)) << c.what;
    EXPECT_TRUE(connection.closedByServer(2s)) << c.what;
  }
  EXPECT_TRUE(parsed(get("/api/notes", token))["notes"].empty());
}

TEST_F(HostileClientsTest, ABodyWithoutLengthIsNotReadAsTheNextRequest) {
  test::RawConnection connection(port);
  ASSERT_TRUE(connection.send(getRequest()));
  auto first = connection.readReply(3s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 404);
  const size_t sent = sendMegabytes(connection, 'b', 50);
  EXPECT_LT(sent, 50u * 1024 * 1024);
}

TEST_F(HostileClientsTest, AnEndlessChunkSizeLineIsCutOffAtTheBodysCap) {
  std::string token = signup("ann@example.com");
  test::RawConnection connection(port);
  ASSERT_TRUE(connection.send("POST " + path("/api/notes") +
                              " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                              "\r\nTransfer-Encoding: chunked\r\n\r\n1;"));
  const size_t sent = sendMegabytes(connection, 'e', 50);
  EXPECT_LT(sent, 50u * 1024 * 1024);
}

TEST_F(HostileClientsTest, KeptAliveConnectionsCarryRequestsOneAfterAnother) {
  test::RawConnection connection(port);
  ASSERT_TRUE(connection.send(getRequest() + getRequest())); // pipelined
  for (int i = 0; i < 2; ++i) {
    auto reply = connection.readReply(3s);
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 404);
  }
  ASSERT_TRUE(connection.send(getRequest()));
  auto third = connection.readReply(3s);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 404);
}

// A note body carrying `count` copies of `value` under a key the record does not know.
std::string noteWithExtra(const std::string& transcript, const std::string& value, size_t count) {
  std::string extra = "[";
  for (size_t i = 0; i < count; ++i)
    extra += (i ? "," : "") + value;
  extra += "]";
  return nlohmann::json{{"transcript", transcript}}.dump().insert(1, "\"extra\":" + extra + ",");
}

class HostileBodiesTest : public HostileClientsTest {
protected:
  void configure(ServerConfig& config) override {
    HostileClientsTest::configure(config);
    config.maxBodyBytes = 2 * 1024 * 1024; // the shipped size
  }
};

TEST_F(HostileBodiesTest, BodiesThatWouldGrowOnceParsedAreRefused) {
  auto token = signup("ann@example.com");
  struct Case {
    const char* name;
    std::string body;
    int status;
    std::string error; // empty: the note is made
  };
  const Case cases[] = {
      {"690,000 empty objects", noteWithExtra("objects", "{}", 690000), 413,
       "Request body is too complex"},
      {"500,000 empty arrays", noteWithExtra("arrays", "[]", 500000), 413,
       "Request body is too complex"},
      {"a 1.9 MB transcript", noteWithExtra(std::string(1900000, 'w'), "1", 1), 201, ""},
      {"10,000 small values beside it", noteWithExtra("values", "{\"a\":1}", 10000), 201, ""},
  };
  size_t made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.body.size(), 2u * 1024 * 1024);
    auto reply = post("/api/notes", c.body, token);
    EXPECT_EQ(reply.status, c.status);
    if (c.error.empty())
      ++made;
    else
      EXPECT_EQ(parsed(reply)["error"], c.error);
  }
  // Costly bodies holding all they may of the parse budget leave a share for small ones; once
  // small ones hold that too there is none for this one, until they end.
  {
    auto& budget = requestBodyBudget();
    std::vector<JsonParseBudget::Lease> held;
    for (size_t leaseCost : {2 * ordinaryBodyCost, size_t(64 * 1024)}) {
      for (;;) {
        auto reserved = budget.reserve(leaseCost);
        if (!std::holds_alternative<JsonParseBudget::Lease>(reserved))
          break;
        held.push_back(std::move(std::get<JsonParseBudget::Lease>(reserved)));
      }
      auto reply = post("/api/notes", noteWithExtra("while busy", "1", 1), token);
      if (leaseCost > 64 * 1024) {
        EXPECT_EQ(reply.status, 201) << "a small save waited behind costly bodies";
        ++made;
      } else {
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(parsed(reply)["error"], "Server is busy");
      }
    }
  }
  EXPECT_EQ(post("/api/notes", noteWithExtra("after", "1", 1), token).status, 201);
  ++made;
  EXPECT_EQ(parsed(get("/api/notes", token))["notes"].size(), made) << "refused means not made";
  EXPECT_EQ(requestBodyBudget().inUse(), 0u);
}

// Sixteen accounts made beforehand post bodies near the cost one parse may have, without pause,
// while another account saves notes of a few kilobytes and of a megabyte: every save is made.
class CostlyBodiesTest : public HostileBodiesTest {
protected:
  void configure(ServerConfig& config) override {
    HostileBodiesTest::configure(config);
    config.workerThreads = 64; // the shipped count
  }
};

TEST_F(CostlyBodiesTest, AccountsPostingCostlyBodiesNeverMakeAnotherUsersSavesWait) {
  // As costly as a body may be and still be parsed: four of them take the whole budget.
  size_t low = 1000, high = 400000;
  while (low + 1 < high) {
    size_t middle = (low + high) / 2;
    (jsonTreeCost(noteWithExtra("costly", "{}", middle)) <= 16u * 1024 * 1024 ? low : high) =
        middle;
  }
  const std::string costly = noteWithExtra("costly", "{}", low);
  ASSERT_LE(costly.size(), 2u * 1024 * 1024);
  std::vector<std::string> tokens;
  for (int i = 0; i < 16; ++i)
    tokens.push_back(signup("free" + std::to_string(i) + "@example.org"));
  const std::string mine = signup("ann@example.com");

  std::atomic<bool> stop{false};
  std::atomic<int> costlyAnswered{0}, costlyBusy{0};
  std::vector<std::thread> posting;
  for (const auto& token : tokens)
    posting.emplace_back([&, token] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(60);
      while (!stop) {
        auto r = c.Post(path("/api/notes"), auth(token), costly, "application/json");
        ++costlyAnswered;
        costlyBusy += r && r->status == 503;
      }
    });
  while (costlyAnswered < 16 && !HasFailure())
    std::this_thread::sleep_for(10ms);
  struct Save {
    const char* name;
    size_t characters;
    int times;
  } saves[] = {{"small saves", 2000, 28}, {"1 MB saves", 1024 * 1024, 12}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.name);
    const std::string body =
        nlohmann::json{{"transcript", std::string(save.characters, 'w')}}.dump();
    ASSERT_LE(jsonTreeCost(body), ordinaryBodyCost);
    int refused = 0;
    std::string why;
    for (int i = 0; i < save.times; ++i) {
      auto reply = post("/api/notes", body, mine);
      if (reply.status != 201) {
        ++refused;
        why = std::to_string(reply.status) + " " + reply.body;
      }
    }
    EXPECT_EQ(refused, 0) << why;
  }
  stop = true;
  for (auto& t : posting)
    t.join();
  EXPECT_GT(costlyBusy.load(), 0) << "the costly bodies never filled the budget";
}

// Routes without an account take small bodies only, parsed in a budget of their own: however
// much of it clients without an account hold, signed-in users' saves are parsed; one account
// holding its whole share leaves room for another's.
TEST_F(HostileClientsTest, ClientsWithoutAnAccountNeverCrowdOutSignedInWrites) {
  const std::string login = std::string(ServerConfig::basePath) + "/api/auth/login";
  const std::string bigLogin =
      R"({"email":"a@example.com","password":")" + std::string(openRouteBodyLimit, 'p') + R"("})";
  {
    test::RawConnection raw(port);
    ASSERT_TRUE(raw.send("POST " + login + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                         std::to_string(bigLogin.size()) + "\r\n\r\n"));
    auto reply = raw.readReply(3s);
    ASSERT_TRUE(reply) << "refused before its body is read";
    EXPECT_EQ(reply->status, 413);
  }
  {
    test::RawConnection raw(port);
    ASSERT_TRUE(
        raw.send("POST " + login + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    raw.sendChunks(1 << 20, 16 << 10);
    auto reply = raw.readReply(3s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
  }

  const std::string ann = signup("ann@example.com");
  const std::string bob = signup("bob@example.com");
  const std::string note = R"({"transcript":"a small note"})";
  {
    std::vector<JsonParseBudget::Lease> held;
    for (;;) {
      auto reserved = openRouteBodyBudget().reserve(1024 * 1024);
      if (!std::holds_alternative<JsonParseBudget::Lease>(reserved))
        break;
      held.push_back(std::move(std::get<JsonParseBudget::Lease>(reserved)));
    }
    EXPECT_EQ(post("/api/notes", note, ann).status, 201);
    auto refused = post("/api/auth/login", R"({"email":"a@example.com","password":"p"})", "");
    EXPECT_EQ(refused.status, 503) << "an open route waits briefly, then is refused";
  }
  {
    const std::string annOwner =
        "account:" + std::to_string(parsed(get("/api/auth/me", ann))["user"]["id"].get<int64_t>());
    auto share = requestBodyBudget().reserveFor(annOwner, 16 * 1024 * 1024, 0ms);
    ASSERT_TRUE(std::holds_alternative<JsonParseBudget::Lease>(share));
    EXPECT_EQ(post("/api/notes", note, bob).status, 201);
    EXPECT_EQ(post("/api/notes", note, ann).status, 503);
  }
  EXPECT_EQ(post("/api/notes", note, ann).status, 201);
  EXPECT_EQ(openRouteBodyBudget().inUse(), 0u);
  EXPECT_EQ(requestBodyBudget().inUse(), 0u);
}

} // namespace
} // namespace orv

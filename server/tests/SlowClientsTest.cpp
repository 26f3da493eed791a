// Clients that are slow on purpose, flood the server with connections, or never read their
// replies. The deadlines here are long, so only the front's design keeps others served.
#include "RawConnection.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;
using Connections = std::vector<std::unique_ptr<test::RawConnection>>;

const std::string nowhere = std::string(ServerConfig::basePath) + "/api/nothing-here";

std::string plainGet(const std::string& target = nowhere) {
  return "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n";
}

Connections open(int port, size_t count, const std::string& opening, const char* from) {
  Connections held;
  for (size_t i = 0; i < count; ++i) {
    held.push_back(std::make_unique<test::RawConnection>(port, from));
    held.back()->send(opening);
  }
  return held;
}

// This process's resident memory, in kB; with `live`, without what the allocator holds free.
long residentKb(bool live = false) {
  if (live)
    malloc_trim(0);
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

// A model whose every answer waits until the test lets it go.
class HeldModel final : public LanguageModel {
public:
  std::optional<std::string> complete(const std::string&, const std::string&, bool) override {
    std::unique_lock lock(mutex_);
    asked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    return R"({"enhanced_text":"Hello.","title":"Hello"})";
  }
  bool waitUntilAsked(std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return asked_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool asked_ = false, released_ = false;
};

class SlowClientsTest : public test::ServerFixture {
protected:
  void configure(ServerConfig& config) override {
    config.limits.headDeadline = 20s;
    config.limits.requestDeadline = 30s;
  }
  std::unique_ptr<LanguageModel> makeModel() override {
    auto held = std::make_unique<HeldModel>();
    model = held.get();
    return held;
  }
  void TearDown() override {
    model->release(); // a worker still waiting on it would keep the server from stopping
    test::ServerFixture::TearDown();
  }

  HeldModel* model = nullptr;
};

TEST_F(SlowClientsTest, NormalRequestsAreAnsweredWhileSlowAndFloodingClientsRun) {
  const std::string slowBody =
      "POST " + path("/api/auth/login") + " HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{";
  Connections attackers;
  // Bodies that come a byte at a time, from the normal client's own address and another.
  for (const char* from : {"127.0.0.1", "127.0.0.2"})
    for (auto& c : open(port, 20, slowBody, from))
      attackers.push_back(std::move(c));
  for (auto& c : open(port, 20, "GET " + nowhere + " HTTP/1.1\nHost: x\n\n", "127.0.0.3"))
    attackers.push_back(std::move(c)); // heads ended by bare LFs
  for (auto& c : open(port, 40, "GET " + nowhere + " HTTP/1.1\r\nHo", "127.0.0.4"))
    attackers.push_back(std::move(c)); // heads that never end
  std::atomic<bool> done = false;
  std::thread flood([&] { // idle connections, without pause, from the normal client's address
    std::deque<std::unique_ptr<test::RawConnection>> idle;
    while (!done) {
      try {
        idle.push_back(std::make_unique<test::RawConnection>(port));
      } catch (const std::exception&) {
      }
      if (idle.size() > 150)
        idle.pop_front();
      std::this_thread::sleep_for(1ms);
    }
  });
  for (int round = 0; round < 8; ++round) {
    for (auto& c : attackers)
      c->send("x");
    for (const char* from : {"127.0.0.1", "127.0.0.5"}) {
      test::RawConnection mine(port, from);
      ASSERT_TRUE(mine.send(plainGet()));
      auto reply = mine.readReply(1s);
      ASSERT_TRUE(reply) << "round " << round << " from " << from;
      EXPECT_EQ(reply->status, 404);
    }
    std::this_thread::sleep_for(250ms);
  }
  done = true;
  flood.join();
}

class CrowdedServerTest : public SlowClientsTest {
protected:
  void configure(ServerConfig& config) override {
    SlowClientsTest::configure(config);
    config.limits.maxConnections = 12;
    config.limits.maxConnectionsPerAddress = 12;
  }
};

TEST_F(CrowdedServerTest, ANewcomerDisplacesTheLongestWaitingIncompleteRequestOnly) {
  std::string token = signup("ann@example.com");
  client->stop(); // its kept-alive connection leaves the room to the ones below
  std::string auth = "Authorization: Bearer " + token + "\r\n";
  std::string text = R"({"text":"um hello","pocket_type":"note","industry":"everyday"})";
  test::RawConnection complete(port); // the oldest, but its request is whole
  ASSERT_TRUE(complete.send("POST " + path("/api/enhance") + " HTTP/1.1\r\nHost: x\r\n" + auth +
                            "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text));
  ASSERT_TRUE(model->waitUntilAsked());
  Connections slowBodies = open(port, 11,
                                "POST " + path("/api/notes") + " HTTP/1.1\r\nHost: x\r\n" + auth +
                                    "Content-Length: 100\r\n\r\n{",
                                "127.0.0.1");
  std::this_thread::sleep_for(300ms); // all of them in and reading their bodies

  test::RawConnection newcomer(port);
  ASSERT_TRUE(newcomer.send(plainGet()));
  auto reply = newcomer.readReply(2s);
  ASSERT_TRUE(reply) << "the newcomer found no room";
  EXPECT_EQ(reply->status, 404);
  EXPECT_TRUE(slowBodies.front()->closedByServer(2s)) << "the longest waiting made room";
  EXPECT_FALSE(slowBodies.back()->closedByServer(200ms));

  model->release();
  auto answered = complete.readReply(5s);
  ASSERT_TRUE(answered) << "a complete request was displaced";
  EXPECT_EQ(answered->status, 200) << answered->body;
}

class FullAddressTest : public SlowClientsTest {
protected:
  void configure(ServerConfig& config) override {
    SlowClientsTest::configure(config);
    config.limits.maxConnectionsPerAddress = 1;
  }
};

TEST_F(FullAddressTest, ClientsRefusedForTheirAddressReadTheRefusalNotAReset) {
  std::string token = signup("ann@example.com");
  client->stop();
  std::string text = R"({"text":"um hello","pocket_type":"note","industry":"everyday"})";
  // The address's one room, held by a whole request. The stopped client's connection gives it
  // up as soon as its reply went out, even while the worker that sent it has not handed it back.
  const std::string enhance =
      "POST " + path("/api/enhance") + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
      "\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
  auto complete = std::make_unique<test::RawConnection>(port);
  ASSERT_TRUE(complete->send(enhance));
  ASSERT_TRUE(model->waitUntilAsked(30s)) << "the address's room never came free";
  // Writers whose requests are still on their way when the refusal goes out: closing under
  // them would reset the connection and take the refusal with it.
  const std::string body(256 * 1024, 'w');
  const std::string post = "POST " + path("/api/notes") +
                           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                           "Content-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n";
  for (int i = 0; i < 8; ++i) {
    test::RawConnection writer(port);
    ASSERT_TRUE(writer.send(post));
    std::this_thread::sleep_for(20ms); // refused before the body
    // A client finishes sending its request before it reads; a reset on the way fails it.
    EXPECT_TRUE(writer.send(body)) << "writer " << i << " was reset while sending";
    auto reply = writer.readReply(3s);
    ASSERT_TRUE(reply) << "writer " << i << " saw a reset";
    EXPECT_EQ(reply->status, 503);
    EXPECT_TRUE(writer.closedByServer(3s));
  }
  model->release();
  auto answered = complete->readReply(5s);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);
}

// A client that connects again the moment it has read a reply: the connection that carried
// the reply may still be at the worker that sent it, and its place is about to come free.
TEST_F(FullAddressTest, AClientBackRightAfterItsReplyFindsItsPlace) {
  client->stop();
  for (bool keepAlive : {false, true}) {
    const std::string get = "GET " + nowhere + " HTTP/1.1\r\nHost: x\r\n" +
                            (keepAlive ? "" : "Connection: close\r\n") + "\r\n";
    std::unique_ptr<test::RawConnection> last; // a kept-alive one stays open, idle
    for (int round = 0; round < 200; ++round) {
      auto next = std::make_unique<test::RawConnection>(port);
      ASSERT_TRUE(next->send(get));
      auto reply = next->readReply(10s);
      ASSERT_TRUE(reply) << "round " << round << (keepAlive ? ", kept alive" : ", closed");
      ASSERT_EQ(reply->status, 404) << "round " << round << (keepAlive ? ", kept alive" : "");
      last = std::move(next);
    }
  }
}

class UnreadRepliesTest : public SlowClientsTest {
protected:
  void configure(ServerConfig& config) override {
    SlowClientsTest::configure(config);
    config.workerThreads = 64;
    config.limits.maxBufferedBytes = 16 * 1024 * 1024;
    config.limits.replyDeadline = 6s;
  }
};

TEST_F(UnreadRepliesTest, RepliesNobodyReadsHoldBoundedMemoryAndEndAtTheirDeadline) {
  std::string token = signup("ann@example.com");
  const std::string transcript(60 * 1024, 'n');
  for (int i = 0; i < 75; ++i) // a list of about 4.5 MB
    createNote(token, transcript);
  const std::string list = "GET " + path("/api/notes") +
                           " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  // Lists read whole by many clients at once first, so the database's caches count as idle.
  std::vector<std::thread> warmers;
  for (int i = 0; i < 16; ++i)
    warmers.emplace_back([&] {
      test::RawConnection reader(port);
      reader.send(list);
      reader.readReply(30s);
    });
  for (auto& t : warmers)
    t.join();
  long before = residentKb(true);

  Connections readers;
  for (const char* from : {"127.0.0.1", "127.0.0.2"})
    for (int i = 0; i < 10; ++i) {
      readers.push_back(std::make_unique<test::RawConnection>(port, from, 4096));
      ASSERT_TRUE(readers.back()->send(list));
    }
  // Served behind the lists' building, which is all the time it waits for.
  test::RawConnection mine(port, "127.0.0.3");
  ASSERT_TRUE(mine.send(plainGet()));
  auto reply = mine.readReply(10s);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
  for (auto& r : readers) // every list built, and on its way or dropped
    ASSERT_TRUE(r->answered(20s));
  long held = residentKb(true) - before;
  EXPECT_LT(held, 50 * 1024) << "kB held for replies nobody reads (all of them: 90 MB)";

  std::this_thread::sleep_for(7s); // past the reply deadline
  for (size_t i = 0; i < readers.size(); i += 5)
    EXPECT_FALSE(readers[i]->readReply(5s)) << "reply " << i << " outlived its deadline";
  readers.clear();
  std::this_thread::sleep_for(2s); // the server idle: what it took goes back by itself
  EXPECT_LT(residentKb() - before, 40 * 1024) << "kB still held after the clients went";
}

} // namespace
} // namespace orv

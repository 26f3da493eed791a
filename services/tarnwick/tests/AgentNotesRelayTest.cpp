#include "app/agents/tests/AgentNotesBridgeTestSupport.h"
#include "app/agents/tests/BusySearchers.h"
#include "base/AtomicFile.h"
#include "services/tarnwick/AgentNotesStdio.h"
#include "services/tarnwick/tests/RelayProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::RelayProcess;
using test::runUntil;

const std::string unavailable =
    "Orvindle connection unavailable. Open the app, sign in and enable notes access in Settings.";

class AgentNotesRelayTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = test::freshTestFolder("orv-relay");
    settings = std::make_unique<SettingsStore>(dir / "settings.json");
    bridge = std::make_unique<AgentNotesConnection>(*settings, test::bridgeOptions(file(), clock));
  }
  void TearDown() override {
    bridge.reset();
    fs::remove_all(dir);
  }
  fs::path file() const { return dir / "Agent Connection" / "connection.json"; }
  void turnOn() {
    bridge->setOwner(7, [](auto reply) {
      reply(std::vector<AgentReadableNote>{{1, "Standup", "text", "2026-01-01"}});
    });
    bridge->enable();
    ASSERT_TRUE(runUntil(clock, [&] { return bridge->isEnabled(); }));
  }
  // A bridge of its own on the real clock, turned on: for silences and waits as the
  // application measures them.
  void turnOnInRealTime() {
    bridge.reset();
    auto options = test::bridgeOptions(file(), clock);
    options.clock = &Clock::system();
    bridge = std::make_unique<AgentNotesConnection>(*settings, options);
    turnOn();
  }
  RelayProcess relay() { return RelayProcess({"--notes-mcp", file().string()}, runtime()); }
  fs::path runtime() const {
    fs::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    return dir / "run";
  }
  static std::string pingLine(const Json& id) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", "ping"}}.dump() + "\n";
  }
  static std::string pong(const Json& id) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", Json::object()}}.dump();
  }
  static std::string unavailableFor(const Json& id) {
    return AgentNotesStdio::makeError(id, -32000, unavailable).dump();
  }

  fs::path dir;
  ManualClock clock;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<AgentNotesConnection> bridge;
};

TEST_F(AgentNotesRelayTest, RelaysLinesInOrder) {
  turnOn();
  auto child = relay();
  child.write(pingLine(1));
  EXPECT_EQ(child.line(clock), pong(1));
  // A notification is forwarded and answered by nothing; the next answer is the next ping's.
  child.write(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
              "\n");
  child.write(pingLine(2) + pingLine("three")); // two messages in one read
  EXPECT_EQ(child.line(clock), pong(2));
  EXPECT_EQ(child.line(clock), pong("three"));
  auto split = pingLine(4);
  child.write(split.substr(0, 10));
  EXPECT_FALSE(child.line(clock, std::chrono::milliseconds(200)));
  child.write(split.substr(10));
  EXPECT_EQ(child.line(clock), pong(4));
  child.write(pingLine(5).insert(pingLine(5).size() - 1, "\r")); // CRLF
  EXPECT_EQ(child.line(clock), pong(5));
  const std::string invalid =
      R"({"error":{"code":-32700,"message":"Invalid JSON"},"id":null,"jsonrpc":"2.0"})";
  for (std::string bad : {"\n", "[]\n", "not json\n", "\"text\"\n"}) {
    child.write(bad);
    EXPECT_EQ(child.line(clock), invalid) << bad;
  }
  // End of input with a line cut short: it is answered like any other line, then the relay ends.
  child.write(R"({"jsonrpc":"2.0","id":9,)");
  child.closeInput();
  EXPECT_EQ(child.line(clock), invalid);
  EXPECT_EQ(child.exitStatus(clock), 0);
  EXPECT_EQ(child.unread(), "");
}

TEST_F(AgentNotesRelayTest, AnswersItselfWhenTheBridgeIsGone) {
  turnOn();
  auto child = relay();
  child.write(pingLine(1));
  EXPECT_EQ(child.line(clock), pong(1));
  // The application stopped serving: no file any more.
  bridge->disconnect();
  child.write(pingLine(2));
  EXPECT_EQ(child.line(clock), unavailableFor(2));
  child.write(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
              "\n" +
              pingLine(nullptr));
  EXPECT_EQ(child.line(clock), unavailableFor(nullptr));

  // A file left behind names a port where nobody listens any more.
  turnOn();
  auto stale = *readWholeFile(file());
  bridge->disconnect();
  ASSERT_TRUE(writeFileAtomically(file(), stale));
  child.write(pingLine(3));
  EXPECT_EQ(child.line(clock), unavailableFor(3));

  // The application comes back while the relay still tries: the request is answered.
  bridge->disconnect();
  child.write(pingLine(4));
  turnOn();
  EXPECT_EQ(child.line(clock), pong(4));
}

TEST_F(AgentNotesRelayTest, FollowsARestartedBridgeAndRefusesLooseFiles) {
  turnOn();
  auto child = relay();
  child.write(pingLine(1));
  EXPECT_EQ(child.line(clock), pong(1));
  bridge->disable();
  turnOn(); // new port and token, same relay
  child.write(pingLine(2));
  EXPECT_EQ(child.line(clock), pong(2));

  for (mode_t mode : {0644, 0640, 0400}) {
    ::chmod(file().c_str(), mode);
    child.write(pingLine(3));
    EXPECT_EQ(child.line(clock), unavailableFor(3)) << std::oct << mode;
  }
  ::chmod(file().c_str(), 0600);
  child.write(pingLine(4));
  EXPECT_EQ(child.line(clock), pong(4));

  // A file over 4,095 bytes is not read.
  auto json = Json::parse(*readWholeFile(file()));
  json["pad"] = std::string(4096 - json.dump().size(), 'p');
  ASSERT_TRUE(writeFileAtomically(file(), json.dump()));
  child.write(pingLine(5));
  EXPECT_EQ(child.line(clock), unavailableFor(5));
  json["pad"] = "";
  json["pad"] = std::string(4095 - json.dump().size(), 'p');
  ASSERT_EQ(json.dump().size(), 4095u);
  ASSERT_TRUE(writeFileAtomically(file(), json.dump()));
  child.write(pingLine(6));
  EXPECT_EQ(child.line(clock), pong(6));
}

TEST_F(AgentNotesRelayTest, LineLimits) {
  turnOn();
  auto child = relay();
  auto padded = [](size_t size) {
    Json message = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}, {"pad", ""}};
    message["pad"] = std::string(size - message.dump().size(), 'p');
    return message.dump();
  };
  // A line of 65,536 bytes is handled; its frame is over the bridge's limit, so the relay
  // answers in the bridge's place.
  child.write(padded(65536) + "\n");
  EXPECT_EQ(child.line(clock), unavailableFor(1));
  child.write(padded(1000) + "\n");
  EXPECT_EQ(child.line(clock), pong(1));
  // A longer one gets an error of its own, and the relay goes on with the next line.
  const std::string tooLarge =
      AgentNotesStdio::makeError(nullptr, -32600, "Request too large").dump();
  child.write(padded(65537) + "\n" + pingLine(2));
  EXPECT_EQ(child.line(clock), tooLarge);
  EXPECT_EQ(child.line(clock), pong(2));
  // So does one that never ends in a line feed within the limit: it is answered once, and the
  // rest of it up to its line feed is dropped.
  child.write(std::string(70000, ' '));
  child.write(std::string(70000, ' ') + "\n" + pingLine(3));
  EXPECT_EQ(child.line(clock), tooLarge);
  EXPECT_EQ(child.line(clock), pong(3));
  // The last line is answered without its line feed, and the end of the input ends the relay.
  std::string last = pingLine(4);
  last.pop_back();
  child.write(last);
  child.closeInput();
  EXPECT_EQ(child.line(clock), pong(4));
  EXPECT_EQ(child.exitStatus(clock), 0);
  EXPECT_EQ(child.unread(), "");
}

TEST_F(AgentNotesRelayTest, UnterminatedInputOverTheLimitGetsAnErrorNotAnExit) {
  auto child = relay();
  child.write(std::string(70000, ' '));
  EXPECT_EQ(child.line(clock),
            AgentNotesStdio::makeError(nullptr, -32600, "Request too large").dump());
  child.closeInput();
  EXPECT_EQ(child.exitStatus(clock), 0);
  EXPECT_EQ(child.unread(), "");
}

TEST_F(AgentNotesRelayTest, OtherArgumentsStartTheService) {
  turnOn();
  for (auto args : std::vector<std::vector<std::string>>{
           {"--notes-mcp"}, {"--notes-mcp", file().string(), "extra"}}) {
    RelayProcess child(args, runtime());
    child.write(pingLine(1));
    EXPECT_FALSE(child.line(clock, std::chrono::milliseconds(500))) << args.size();
  }
}

TEST_F(AgentNotesRelayTest, ListenerOwnershipFromTheSocketTables) {
  auto tables = dir / "net";
  fs::create_directories(tables);
  auto header =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
      "timeout inode\n";
  auto row = [](const std::string& local, const char* state, int uid) {
    return "   0: " + local + " 00000000:0000 " + state +
           " 00000000:00000000 00:00000000 00000000  " + std::to_string(uid) +
           "        0 12345 1 0000000000000000 100 0 0 10 0\n";
  };
  auto write = [&](const std::string& v4, const std::string& v6) {
    std::ofstream(tables / "tcp") << header << v4;
    std::ofstream(tables / "tcp6") << header << v6;
  };
  const std::string v6any = "00000000000000000000000000000000";
  // 127.0.0.1:8080 as the kernel prints it on a little-endian machine.
  write(row("0100007F:1F90", "0A", 1000), "");
  EXPECT_TRUE(AgentNotesStdio::listenerBelongsTo(8080, 1000, tables.string()));
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(8080, 1001, tables.string()));
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(8081, 1000, tables.string()));
  // A connected socket of someone else on that port is not a listener.
  write(row("0100007F:1F90", "0A", 1000) + row("0100007F:1F90", "01", 1001), "");
  EXPECT_TRUE(AgentNotesStdio::listenerBelongsTo(8080, 1000, tables.string()));
  // Someone else listening on every address, v4 or v6, also takes loopback connections.
  write(row("0100007F:1F90", "0A", 1000) + row("00000000:1F90", "0A", 1001), "");
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(8080, 1000, tables.string()));
  write(row("0100007F:1F90", "0A", 1000), row(v6any + ":1F90", "0A", 1001));
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(8080, 1000, tables.string()));
  // Another address on the same port is not our concern.
  write(row("0100007F:1F90", "0A", 1000) + row("0200007F:1F90", "0A", 1001), "");
  EXPECT_TRUE(AgentNotesStdio::listenerBelongsTo(8080, 1000, tables.string()));
  write("garbage\n", "");
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(8080, 1000, tables.string()));
}

TEST_F(AgentNotesRelayTest, KernelAndTablesAgreeOnARealListener) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
  uint16_t port = ntohs(address.sin_port);
  // Bound but not listening: nobody to check yet.
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(port, ::getuid()));
  ASSERT_EQ(::listen(fd.get(), 1), 0);
  EXPECT_TRUE(AgentNotesStdio::listenerBelongsTo(port, ::getuid()));
  EXPECT_TRUE(AgentNotesStdio::listenerBelongsTo(port, ::getuid(), "/proc/net"));
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(port, ::getuid() + 1));
  EXPECT_FALSE(AgentNotesStdio::listenerBelongsTo(port, ::getuid() + 1, "/proc/net"));
}

// Someone else took the port a stale file names: the token must not reach them.
TEST_F(AgentNotesRelayTest, AListenerOfAnotherUserGetsNoFrame) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to listen as another user";
  auto* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t listener = ::fork();
  if (listener == 0) {
    ::close(report[0]);
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
      ::_exit(1);
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    uint16_t port = ntohs(address.sin_port);
    [[maybe_unused]] auto w = ::write(report[1], &port, sizeof port);
    // Whatever arrives within a few seconds is reported back.
    pollfd p{fd, POLLIN, 0};
    uint32_t received = 0;
    if (::poll(&p, 1, 5000) > 0) {
      int client = ::accept(fd, nullptr, nullptr);
      char buffer[4096];
      pollfd q{client, POLLIN, 0};
      while (::poll(&q, 1, 3000) > 0) {
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0)
          break;
        received += uint32_t(n);
      }
    }
    w = ::write(report[1], &received, sizeof received);
    ::_exit(0);
  }
  ::close(report[1]);
  uint16_t port = 0;
  ASSERT_EQ(::read(report[0], &port, sizeof port), ssize_t(sizeof port));
  fs::create_directories(file().parent_path());
  ASSERT_TRUE(writeFileAtomically(
      file(), Json{{"port", port}, {"token", std::string(43, 'A') + "="}}.dump()));
  ::chmod(file().c_str(), 0600);
  auto child = relay();
  child.write(pingLine(1));
  EXPECT_EQ(child.line(clock), unavailableFor(1));
  child.closeInput();
  EXPECT_EQ(child.exitStatus(clock), 0);
  uint32_t received = 1;
  EXPECT_EQ(::read(report[0], &received, sizeof received), ssize_t(sizeof received));
  EXPECT_EQ(received, 0u);
  ::close(report[0]);
  ::waitpid(listener, nullptr, 0);
}

// Another account opens silent loopback connections without pause from eight threads: the
// bridge closes them at once, so every one of the relay's searches is answered with the note.
TEST_F(AgentNotesRelayTest, SearchesAreFoundWhileAnotherAccountChurnsConnections) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to connect as another user";
  auto* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  turnOn();
  auto bridgeFile = parseJson(*readWholeFile(file()));
  ASSERT_TRUE(bridgeFile);
  const uint16_t port = bridgeFile->at("port").get<uint16_t>();
  pid_t churn = ::fork();
  if (churn == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
      ::_exit(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([port] {
        std::vector<UniqueFd> held;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < 200000 && std::chrono::steady_clock::now() < end; ++i) {
          held.push_back(test::connectLoopback(port));
          if (held.size() > 2000)
            held.erase(held.begin());
        }
      });
    for (auto& t : threads)
      t.join();
    ::_exit(0);
  }
  runUntil(
      clock, [] { return false; }, std::chrono::milliseconds(300));
  auto child = relay();
  int found = 0;
  for (int i = 1; i <= 28; ++i) {
    child.write(Json{{"jsonrpc", "2.0"},
                     {"id", i},
                     {"method", "tools/call"},
                     {"params", {{"name", "search_notes"}, {"arguments", {{"query", "Standup"}}}}}}
                    .dump() +
                "\n");
    // The application's main thread is busy for a moment, as it is now and then.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto line = child.line(clock);
    found += line && line->find("Standup") != std::string::npos &&
             line->find("unavailable") == std::string::npos;
  }
  ::kill(churn, SIGKILL);
  int churnStatus = 0;
  ::waitpid(churn, &churnStatus, 0);
  EXPECT_TRUE(WIFSIGNALED(churnStatus)) << "the churn ended early: " << churnStatus;
  EXPECT_EQ(found, 28);
}

// Clients of this same user open and close silent connections without pause from eight
// threads, some holding theirs a moment: a newcomer never pushes out the relay's own connection,
// which is silent only for the moment before its frame, so every search is answered.
TEST_F(AgentNotesRelayTest, SearchesAreFoundWhileThisUserChurnsSilentConnections) {
  // Silence is measured in real time here, as in the application.
  turnOnInRealTime();
  auto bridgeFile = parseJson(*readWholeFile(file()));
  ASSERT_TRUE(bridgeFile);
  const uint16_t port = bridgeFile->at("port").get<uint16_t>();
  std::atomic<bool> stop{false};
  std::atomic<size_t> opened{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      while (!stop) {
        auto fd = test::connectLoopback(port);
        ++opened;
        if (t % 2 == 1) // half of them wait a moment before they go
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  auto child = relay();
  int found = 0;
  const int searches = 24;
  for (int i = 1; i <= searches; ++i) {
    child.write(Json{{"jsonrpc", "2.0"},
                     {"id", i},
                     {"method", "tools/call"},
                     {"params", {{"name", "search_notes"}, {"arguments", {{"query", "Standup"}}}}}}
                    .dump() +
                "\n");
    // The application's main thread is busy for a moment, as it is now and then: the relay's
    // connection and the churn's wait for it together.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto line = child.line(clock);
    found += line && line->find("Standup") != std::string::npos &&
             line->find("unavailable") == std::string::npos;
  }
  stop = true;
  for (auto& t : threads)
    t.join();
  EXPECT_GT(opened.load(), size_t(searches)) << "the churn did not run";
  EXPECT_EQ(found, searches);
}

// 64 clients of this same user, holding the token, search as fast as they can, each on a
// connection of its own: the bridge turns many of them away, the relay's too, and the relay
// tries again until it is answered, so every one of its searches is found.
TEST_F(AgentNotesRelayTest, SearchesAreFoundWhileManyClientsOfThisUserSearch) {
  turnOnInRealTime();
  auto bridgeFile = parseJson(*readWholeFile(file()));
  ASSERT_TRUE(bridgeFile);
  test::BusySearchers busy(bridgeFile->at("port").get<uint16_t>(),
                           bridgeFile->at("token").get<std::string>(), 64);
  ASSERT_TRUE(runUntil(clock, [&] { return busy.answered() > 64; })) << "the clients did not run";
  auto child = relay();
  int found = 0;
  const int searches = 5;
  for (int i = 1; i <= searches; ++i) {
    child.write(Json{{"jsonrpc", "2.0"},
                     {"id", i},
                     {"method", "tools/call"},
                     {"params", {{"name", "search_notes"}, {"arguments", {{"query", "Standup"}}}}}}
                    .dump() +
                "\n");
    auto line = child.line(clock);
    found += line && line->find("Standup") != std::string::npos &&
             line->find("unavailable") == std::string::npos;
  }
  EXPECT_EQ(found, searches);
}

// This same user holds every place of the bridge: eight threads keep two silent connections
// each and replace each one just before it could be displaced (or the moment it is closed), or
// sixteen connections send a space every 0.3 s. The relay sends its whole frame at once, so
// every one of its searches is found.
TEST_F(AgentNotesRelayTest, SearchesAreFoundWhileThisUserHoldsEveryPlace) {
  using namespace std::chrono_literals;
  // Waiting is measured in real time here, as in the application.
  turnOnInRealTime();
  auto bridgeFile = parseJson(*readWholeFile(file()));
  ASSERT_TRUE(bridgeFile);
  const uint16_t port = bridgeFile->at("port").get<uint16_t>();
  const auto displaceable = std::chrono::duration_cast<std::chrono::milliseconds>(
      seconds(AgentNotesConnection::displaceAfterSeconds));
  struct Held {
    UniqueFd fd;
    std::chrono::steady_clock::time_point since;
  };
  // Keeps `held` open, each replaced when closed, or when it is `renewAfter` old (if given).
  auto keep = [port](std::vector<Held>& held, std::optional<std::chrono::milliseconds> renewAfter) {
    const auto now = std::chrono::steady_clock::now();
    for (auto& h : held)
      if (!h.fd || test::closedByPeer(h.fd.get(), 0ms) ||
          (renewAfter && now - h.since >= *renewAfter))
        h = Held{test::connectLoopback(port), now};
  };
  struct Case {
    const char* name;
    size_t threads, perThread;
    bool trickle;
  } cases[] = {{"8 threads of churn", 8, 2, false}, {"16 trickling connections", 1, 16, true}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < c.threads; ++t)
      threads.emplace_back([&] {
        std::vector<Held> held(c.perThread);
        while (!stop) {
          keep(held, c.trickle ? std::nullopt : std::optional(displaceable - 50ms));
          if (c.trickle) {
            for (auto& h : held)
              ::send(h.fd.get(), " ", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(300ms);
          } else {
            std::this_thread::sleep_for(5ms);
          }
        }
      });
    // Every place is taken before the relay comes.
    runUntil(clock,
             [&] { return bridge->openConnections() >= AgentNotesConnection::maxConnections; });
    auto child = relay();
    int found = 0;
    const int searches = 24;
    for (int i = 1; i <= searches; ++i) {
      child.write(
          Json{{"jsonrpc", "2.0"},
               {"id", ++round},
               {"method", "tools/call"},
               {"params", {{"name", "search_notes"}, {"arguments", {{"query", "Standup"}}}}}}
              .dump() +
          "\n");
      // The application's main thread is busy for a moment, as it is now and then.
      std::this_thread::sleep_for(20ms);
      auto line = child.line(clock);
      found += line && line->find("Standup") != std::string::npos &&
               line->find("unavailable") == std::string::npos;
    }
    stop = true;
    for (auto& t : threads)
      t.join();
    EXPECT_EQ(found, searches);
  }
}

} // namespace
} // namespace orv

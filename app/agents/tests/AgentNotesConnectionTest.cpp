#include "app/agents/tests/AgentNotesBridgeTestSupport.h"
#include "base/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::frame;
using test::ping;
using test::roundTrip;
using test::runUntil;

struct Connection {
  uint16_t port = 0;
  std::string token;
};

class AgentNotesConnectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = test::freshTestFolder("orv-notes-bridge");
    settings = std::make_unique<SettingsStore>(dir / "settings.json");
    bridge = make();
  }
  void TearDown() override {
    bridge.reset();
    fs::remove_all(dir);
  }
  std::unique_ptr<AgentNotesConnection> make(AgentNotesConnection::Options options = {}) {
    auto given = test::bridgeOptions(options.connectionFile.value_or(file()), clock);
    given.randomBytes = options.randomBytes;
    return std::make_unique<AgentNotesConnection>(*settings, given);
  }
  fs::path file() const {
    return dir / "data" / "Orvindle" / "Agent Connection" / "connection.json";
  }
  AgentNotesConnection::NotesProvider source(std::string title = "Standup") {
    return [title](std::function<void(AgentNotesConnection::ProviderResult)> reply) {
      reply(std::vector<AgentReadableNote>{{1, title, "text", "2026-01-01"}});
    };
  }
  // Turns access on for `owner` and waits until the bridge is on.
  Connection enableFor(int64_t owner) {
    bridge->setOwner(owner, source());
    bridge->enable();
    EXPECT_TRUE(runUntil(clock, [&] { return bridge->isEnabled(); }));
    return connection();
  }
  Connection connection() const {
    auto json = parseJson(*readWholeFile(file()));
    return {json->at("port").get<uint16_t>(), json->at("token").get<std::string>()};
  }
  std::string pingReply(const Connection& c, int id = 1) {
    return roundTrip(clock, c.port, {frame(c.token, ping(id))});
  }

  fs::path dir;
  ManualClock clock;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<AgentNotesConnection> bridge;
};

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(AgentNotesConnectionTest, FileKeysTokenAndModesWhileOn) {
  EXPECT_EQ(bridge->status(), "Not connected");
  bridge->setOwner(7, source());
  bridge->enable();
  EXPECT_EQ(bridge->status(), "Starting connection…");
  EXPECT_FALSE(bridge->isEnabled());
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey)); // written when saved
  ASSERT_TRUE(runUntil(clock, [&] { return bridge->isEnabled(); }));
  EXPECT_EQ(bridge->status(), "Read-only access enabled");
  EXPECT_EQ(settings->integer(AgentNotesConnection::ownerKey), 7);

  auto json = parseJson(*readWholeFile(file()));
  ASSERT_TRUE(json && json->is_object());
  EXPECT_EQ(json->size(), 2u);
  EXPECT_TRUE(json->at("port").is_number_unsigned());
  auto token = json->at("token").get<std::string>();
  EXPECT_EQ(token.size(), 44u);
  EXPECT_EQ(token.back(), '=');
  EXPECT_EQ(modeOf(file()), 0600u);
  EXPECT_EQ(modeOf(file().parent_path()), 0700u);
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()),
            1);

  bridge->disable();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(bridge->status(), "Not connected");
  EXPECT_FALSE(bridge->isEnabled());
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey));
}

TEST_F(AgentNotesConnectionTest, PingNotificationAndTrailingBytes) {
  auto c = enableFor(7);
  EXPECT_EQ(pingReply(c), "{\"response\":{\"id\":1,\"jsonrpc\":\"2.0\",\"result\":{}}}\n");
  EXPECT_EQ(
      roundTrip(clock, c.port,
                {frame(c.token, {{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}})}),
      "{\"notification\":true}\n");
  // Only the first line is a frame; a search reaches the source.
  auto reply = roundTrip(clock, c.port,
                         {frame(c.token, {{"jsonrpc", "2.0"},
                                          {"id", "s"},
                                          {"method", "tools/call"},
                                          {"params", {{"name", "search_notes"}}}}) +
                          frame(c.token, ping(2))});
  auto response = Json::parse(reply).at("response");
  EXPECT_EQ(response.at("id"), "s");
  EXPECT_NE(response.dump().find("Standup"), std::string::npos);
  // Every exchange has ended and left nothing open.
  EXPECT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 0; }));
}

TEST_F(AgentNotesConnectionTest, RefusedFramesGetNoReply) {
  auto c = enableFor(7);
  std::string offByOne = c.token;
  offByOne.back() = offByOne.back() == 'A' ? 'B' : 'A';
  offByOne[42] = offByOne[42] == 'A' ? 'B' : 'A';
  std::vector<std::string> refused = {
      frame(offByOne, ping(1)),
      frame(c.token + "A", ping(1)),
      frame("", ping(1)),
      Json{{"token", c.token}, {"request", "{\"jsonrpc\":\"2.0\"}"}}.dump() + "\n",
      Json{{"token", c.token}}.dump() + "\n",
      Json{{"token", 5}, {"request", ping(1)}}.dump() + "\n",
      "[1,2]\n",
      "not json\n",
      frame(c.token, ping(1)).substr(0, 20), // ends before its line feed
  };
  for (const auto& bytes : refused)
    EXPECT_EQ(roundTrip(clock, c.port, {bytes}), "") << bytes;
  EXPECT_EQ(bridge->status(), "Read-only access enabled"); // no failure reaches the user
  EXPECT_FALSE(pingReply(c).empty());
}

TEST_F(AgentNotesConnectionTest, ReceiveLimitCountsTheLineFeed) {
  auto c = enableFor(7);
  auto sized = [&](size_t size) {
    Json f = {{"token", c.token}, {"request", ping(9)}, {"pad", ""}};
    auto base = f.dump().size();
    f["pad"] = std::string(size - base, 'p');
    auto text = f.dump();
    EXPECT_EQ(text.size(), size);
    text += "\n";
    // In several reads of uneven sizes.
    return std::vector<std::string>{text.substr(0, 1000), text.substr(1000, 30000),
                                    text.substr(31000)};
  };
  EXPECT_NE(roundTrip(clock, c.port, sized(65535)), "");
  EXPECT_EQ(roundTrip(clock, c.port, sized(65536)), "");
}

TEST_F(AgentNotesConnectionTest, EnablingAgainRefusesTheOldToken) {
  auto first = enableFor(7);
  bridge->enable();
  EXPECT_FALSE(fs::exists(file())); // the old file goes with the old bridge
  ASSERT_TRUE(runUntil(clock, [&] { return bridge->isEnabled(); }));
  auto second = connection();
  EXPECT_NE(first.token, second.token);
  EXPECT_EQ(roundTrip(clock, second.port, {frame(first.token, ping(1))}), "");
  EXPECT_FALSE(pingReply(second).empty());
  if (first.port != second.port) {
    EXPECT_FALSE(test::connectLoopback(first.port).valid());
  }
}

TEST_F(AgentNotesConnectionTest, IdleConnectionsDoNotLockOutARealClient) {
  auto c = enableFor(7);
  struct Case {
    const char* name;
    std::string opening; // what each idle client sends, then nothing more
    size_t flood;        // connections opened and dropped meanwhile
  };
  const Case cases[] = {
      {"16 silent clients", "", 0},
      {"16 clients with half a frame", frame(c.token, ping(9)).substr(0, 30), 0},
      {"16 silent clients and a flood of 1,307", "", 1307},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<UniqueFd> idle;
    for (size_t i = 0; i < AgentNotesConnection::maxConnections; ++i) {
      idle.push_back(test::connectLoopback(c.port));
      ::send(idle.back().get(), k.opening.data(), k.opening.size(), MSG_NOSIGNAL);
      ASSERT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == i + 1; }));
    }
    // The flood is held open (within the descriptors this process may have).
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    const size_t room = files.rlim_cur > 200 ? size_t(files.rlim_cur) - 200 : 0;
    std::vector<UniqueFd> flood;
    for (size_t i = 0; i < std::min(k.flood, room); ++i) {
      flood.push_back(test::connectLoopback(c.port));
      if (i % 64 == 0)
        clock.runPending();
    }
    runUntil(
        clock, [] { return false; }, std::chrono::milliseconds(200));
    // Not waiting long enough yet: a newcomer with half a frame is refused and nobody is
    // displaced, while a real client, whose whole frame comes at once, is answered.
    clock.advanceSeconds(AgentNotesConnection::displaceAfterSeconds - 0.01);
    const std::string half = frame(c.token, ping(3)).substr(0, 30);
    EXPECT_TRUE(roundTrip(clock, c.port, {half}).empty());
    EXPECT_FALSE(pingReply(c).empty()) << "a real client is answered at once";
    for (auto& fd : idle)
      EXPECT_FALSE(test::closedByPeer(fd.get(), std::chrono::milliseconds(0)));
    // Then the one waiting longest makes room for a newcomer that trickles; the others stay.
    clock.advanceSeconds(0.01);
    EXPECT_TRUE(roundTrip(clock, c.port, {half}).empty());
    EXPECT_TRUE(test::closedByPeer(idle[0].get()));
    for (size_t i = 1; i < idle.size(); ++i)
      EXPECT_FALSE(test::closedByPeer(idle[i].get(), std::chrono::milliseconds(0))) << i;
    // The flood that sent nothing at once is let go.
    for (auto& fd : flood)
      ASSERT_TRUE(test::closedByPeer(fd.get()));
    EXPECT_FALSE(pingReply(c).empty());
    clock.advanceSeconds(AgentNotesConnection::firstMessageSeconds);
    EXPECT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 0; }));
  }
}

// Clients that came and went while the main thread was busy still fill every slot when it
// turns to them; a newcomer after them is let in, because those that left are let go first.
TEST_F(AgentNotesConnectionTest, ClientsThatLeftBeforeTheMainThreadHeardMakeRoomForANewcomer) {
  auto c = enableFor(7);
  // Posted to the main thread, which has not run since.
  auto waitForPosted = [&](size_t n) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (clock.pendingTasks() < n && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return clock.pendingTasks() >= n;
  };
  const size_t slots = AgentNotesConnection::maxConnections;
  std::vector<UniqueFd> gone;
  for (size_t i = 0; i < slots; ++i)
    gone.push_back(test::connectLoopback(c.port));
  ASSERT_TRUE(waitForPosted(slots)) << "accepted while their clients were still there";
  gone.clear();
  auto newcomer = test::connectLoopback(c.port);
  const auto request = frame(c.token, ping(5));
  ::send(newcomer.get(), request.data(), request.size(), MSG_NOSIGNAL);
  ASSERT_TRUE(waitForPosted(slots + 1));
  std::string reply;
  runUntil(clock, [&] {
    char buffer[4096];
    ssize_t n = ::recv(newcomer.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0)
      reply.append(buffer, size_t(n));
    return n == 0 || reply.find('\n') != std::string::npos;
  });
  EXPECT_NE(reply.find("\"result\""), std::string::npos)
      << "the newcomer was refused for clients long gone";
  EXPECT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 0; }));
}

TEST_F(AgentNotesConnectionTest, SilentClientsAreCutOffOnceTheFirstMessageIsDue) {
  auto c = enableFor(7);
  std::vector<UniqueFd> open;
  for (int i = 0; i < 3; ++i)
    open.push_back(test::connectLoopback(c.port));
  ASSERT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 3; }));
  clock.advanceSeconds(AgentNotesConnection::firstMessageSeconds - 0.1);
  clock.runPending();
  EXPECT_FALSE(test::closedByPeer(open[0].get(), std::chrono::milliseconds(200)));
  clock.advanceSeconds(0.1);
  clock.runPending();
  for (auto& fd : open)
    EXPECT_TRUE(test::closedByPeer(fd.get()));
  // Their slots are free again, though the clients never closed their side.
  EXPECT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 0; }));
  EXPECT_FALSE(pingReply(c).empty());
}

TEST_F(AgentNotesConnectionTest, SixteenBusyConnectionsAndTheirLifetime) {
  // A source that answers only when the test says so: each request holds its connection.
  std::mutex mutex;
  std::vector<std::function<void(AgentNotesConnection::ProviderResult)>> held;
  bridge->setOwner(7, [&](std::function<void(AgentNotesConnection::ProviderResult)> reply) {
    std::lock_guard lock(mutex);
    held.push_back(std::move(reply));
  });
  bridge->enable();
  ASSERT_TRUE(runUntil(clock, [&] { return bridge->isEnabled(); }));
  auto c = connection();
  const auto search = frame(c.token, {{"jsonrpc", "2.0"},
                                      {"id", 1},
                                      {"method", "tools/call"},
                                      {"params", {{"name", "search_notes"}}}});
  std::vector<UniqueFd> busy;
  for (size_t i = 0; i < AgentNotesConnection::maxConnections; ++i) {
    busy.push_back(test::connectLoopback(c.port));
    ::send(busy.back().get(), search.data(), search.size(), MSG_NOSIGNAL);
  }
  ASSERT_TRUE(runUntil(clock, [&] {
    std::lock_guard lock(mutex);
    return held.size() == AgentNotesConnection::maxConnections;
  }));
  // No slot is waiting, so a seventeenth connection that sends nothing at once is closed and
  // nobody is displaced.
  auto seventeenth = test::connectLoopback(c.port);
  ASSERT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 17; }));
  clock.advanceSeconds(AgentNotesConnection::displaceAfterSeconds);
  bool closed = false;
  runUntil(
      clock,
      [&] { return closed = test::closedByPeer(seventeenth.get(), std::chrono::milliseconds(5)); },
      std::chrono::seconds(5));
  EXPECT_TRUE(closed);
  EXPECT_EQ(bridge->openConnections(), 16u);
  // Past the first-message wait they stay; 35 seconds after they were accepted they end.
  clock.advanceSeconds(34.9 - AgentNotesConnection::displaceAfterSeconds);
  clock.runPending();
  for (auto& fd : busy)
    EXPECT_FALSE(test::closedByPeer(fd.get(), std::chrono::milliseconds(0)));
  clock.advanceSeconds(0.1);
  for (auto& fd : busy)
    EXPECT_TRUE(test::closedByPeer(fd.get()));
  {
    std::lock_guard lock(mutex);
    for (auto& reply : held)
      reply(std::vector<AgentReadableNote>{}); // answers too late: their connections are gone
  }
  EXPECT_TRUE(runUntil(clock, [&] { return bridge->openConnections() == 0; }));
}

TEST_F(AgentNotesConnectionTest, ATimerOutlivesItsExchange) {
  auto c = enableFor(7);
  EXPECT_FALSE(pingReply(c).empty());
  // Never withdrawn (the lifetime and the first-message wait): acting on a closed one does
  // nothing.
  EXPECT_EQ(clock.pendingTimers(), 2u);
  clock.advanceSeconds(35);
  EXPECT_FALSE(pingReply(c).empty());
}

TEST_F(AgentNotesConnectionTest, OwnerChanges) {
  auto c = enableFor(7);
  // The same owner only swaps the source; the running bridge keeps port and token.
  bridge->setOwner(7, source("Renamed"));
  EXPECT_TRUE(bridge->isEnabled());
  EXPECT_EQ(connection().token, c.token);
  auto reply = roundTrip(clock, c.port,
                         {frame(c.token, {{"jsonrpc", "2.0"},
                                          {"id", 1},
                                          {"method", "tools/call"},
                                          {"params", {{"name", "search_notes"}}}})});
  EXPECT_NE(reply.find("Renamed"), std::string::npos);

  // Another account: off, and what the previous one turned on is forgotten.
  bridge->setOwner(8, source());
  EXPECT_FALSE(bridge->isEnabled());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey));
  EXPECT_EQ(roundTrip(clock, c.port, {frame(c.token, ping(1))}), "");
}

TEST_F(AgentNotesConnectionTest, RestartRestoresTheRememberedOwnerOnly) {
  enableFor(7);
  // The application ends without disconnecting: file and key stay.
  bridge.reset();
  EXPECT_TRUE(fs::exists(file()));
  auto stale = connection();

  bridge = make();
  bridge->setOwner(7, source());
  EXPECT_EQ(bridge->status(), "Starting connection…");
  EXPECT_FALSE(fs::exists(file())); // the stale copy goes at the first owner
  ASSERT_TRUE(runUntil(clock, [&] { return bridge->isEnabled(); }));
  EXPECT_NE(connection().token, stale.token);

  // Signing out turns access off for good.
  bridge->setOwner(std::nullopt, nullptr);
  EXPECT_FALSE(bridge->isEnabled());
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey));
  bridge->setOwner(7, source());
  EXPECT_EQ(bridge->status(), "Not connected");

  // A different user at the next launch: the key of the previous one is removed.
  enableFor(7);
  bridge.reset();
  bridge = make();
  bridge->setOwner(9, source());
  EXPECT_FALSE(bridge->isEnabled());
  EXPECT_EQ(bridge->status(), "Not connected");
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey));
}

TEST_F(AgentNotesConnectionTest, FailuresLeaveTheBridgeOff) {
  bridge->enable();
  EXPECT_EQ(bridge->status(), "Sign in to connect your notes.");

  AgentNotesConnection::Options failingRandom;
  failingRandom.randomBytes = [](size_t) { return std::nullopt; };
  auto noRandom = make(failingRandom);
  noRandom->setOwner(3, source());
  noRandom->enable();
  EXPECT_EQ(noRandom->status(), "Could not create a secure connection. Try again.");
  EXPECT_FALSE(noRandom->isEnabled());

  // The folder cannot be made: a file stands where it should be.
  std::ofstream(dir / "blocked") << "x";
  AgentNotesConnection::Options blocked;
  blocked.connectionFile = dir / "blocked" / "connection.json";
  auto unsaved = make(blocked);
  unsaved->setOwner(4, source());
  unsaved->enable();
  ASSERT_TRUE(runUntil(clock, [&] { return unsaved->status() != "Starting connection…"; }));
  EXPECT_EQ(unsaved->status(), "Could not save the connection. Try again.");
  EXPECT_FALSE(unsaved->isEnabled());
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey));
}

TEST_F(AgentNotesConnectionTest, RegistrationCommandQuotesEachPathAsOneArgument) {
  AgentNotesConnection::Options options;
  options.connectionFile = dir / "it's a folder" / "connection.json";
  auto quoted = make(options);
  auto command = quoted->registrationCommand();
  std::string prefix = "claude mcp add --transport stdio --scope user orvindle -- ";
  ASSERT_EQ(command.substr(0, prefix.size()), prefix);
  auto relay = AgentNotesConnection::relayExecutable();
  EXPECT_EQ(relay.filename(), "tarnwick");
  EXPECT_EQ(command, prefix + AgentNotesConnection::shellQuoted(relay.string()) + " --notes-mcp " +
                         AgentNotesConnection::shellQuoted(options.connectionFile->string()));
  EXPECT_EQ(AgentNotesConnection::shellQuoted("a'b c"), "'a'\"'\"'b c'");
  // The shell hands the paths over unchanged.
  std::string script = "printf '%s\\n' " + command.substr(prefix.size());
  std::string out;
  if (FILE* p = ::popen(("/bin/sh -c " + AgentNotesConnection::shellQuoted(script)).c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, p))
      out.append(buffer, n);
    ::pclose(p);
  }
  EXPECT_EQ(out, relay.string() + "\n--notes-mcp\n" + options.connectionFile->string() + "\n");
}

TEST_F(AgentNotesConnectionTest, TokenMatchesOnlyTheWholeToken) {
  EXPECT_FALSE(bridge->tokenMatches("")); // off: no token, nothing matches
  auto c = enableFor(7);
  EXPECT_TRUE(bridge->tokenMatches(c.token));
  EXPECT_FALSE(bridge->tokenMatches(c.token.substr(0, 43)));
  EXPECT_FALSE(bridge->tokenMatches(c.token + "="));
  EXPECT_FALSE(bridge->tokenMatches(""));
  bridge->disconnect();
  EXPECT_FALSE(bridge->tokenMatches(c.token));
  EXPECT_FALSE(bridge->tokenMatches(""));
  EXPECT_EQ(settings->integer(AgentNotesConnection::ownerKey), 7); // disconnect keeps the key
}

} // namespace
} // namespace orv

/*
 * Runs the detection client against a service in a process of its own, scripted except in the last
 * test, and checks what a call answers when the service replies, stays silent, crashes, replies
 * late or is the wrong executable. The script travels in an environment variable, so useScript has
 * to come before makeClient. Two manual clocks split the time: one drives the time-outs, the other
 * holds finished answers until pumpUntil runs them, while real sleeps let the service work. The
 * operations turn their answers into text in a shared list, which the tests compare.
 */
#include "app/meetings/detection/GoogleMeetDetectionClient.h"

#include "base/ManualClock.h"
#include "base/UniqueFd.h"
#include "platform/ipc/IpcSocketFolder.h"
#include "platform/ipc/tests/IpcTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cstring>

namespace orv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Session = GoogleAmbrelleBase::Session;
using Reading = GoogleMeetDetectionClient::Reading;

// The ORV_IPC_TEST_SERVICE variable, the client's configuration and the socket path in serviceGone
// all take this name, so the three have to agree.
const char* const scriptedDetectorName = "com.orvindle.test.Ambrelle";

// Renders each call's answer as text, so one table holds all six.
std::string renderReading(const Reading& reading) {
  using Kind = GoogleAmbrelleBase::Observation::Kind;
  const auto& o = reading.observation;
  std::string kind = o.kind == Kind::active  ? "active " + o.session.id + " " + o.session.code
                     : o.kind == Kind::seen  ? "seen " + o.session.id + " " + o.session.code
                     : o.kind == Kind::lobby ? "lobby " + o.session.id + " " + o.session.code
                     : o.kind == Kind::ended ? "ended " + o.endedID
                                             : "unknown";
  // The flags tell a real answer from a fallback: a reply without a meeting reads "unknown
  // trusted", a failed read "unknown trusted timed-out".
  return kind + (reading.trusted ? " trusted" : " untrusted") +
         (reading.timedOut ? " timed-out" : "");
}

std::string renderField(const FocusedFieldReader::Snapshot& s) {
  const char* status = s.status == FocusedFieldReader::Status::read     ? "read"
                       : s.status == FocusedFieldReader::Status::secure ? "secure"
                                                                        : "unreadable";
  return std::string(status) + " '" + s.value + "' " + std::to_string(s.selectionLocation) + " " +
         std::to_string(s.selectionLength);
}

// An empty list gives empty text, yet the operation still adds it as one entry, so an empty
// fallback can be told from no answer.
std::string renderWords(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words)
    out += (out.empty() ? "" : ",") + w;
  return out;
}

// Answers arrive as text in `answers`.
using Answers = std::shared_ptr<std::vector<std::string>>;
using Operation = std::function<void(GoogleMeetDetectionClient&, Answers)>;

// The callback keeps its own hold on the list, so an answer that comes after the caller's block
// has ended still has somewhere to go.
Operation readTracking(std::optional<Session> tracking) {
  return [tracking](GoogleMeetDetectionClient& c, Answers a) {
    c.read(tracking, [a](Reading r) { a->push_back(renderReading(r)); });
  };
}
const Operation readUntracked = [](GoogleMeetDetectionClient& c, Answers a) {
  c.readUntracked([a](bool trusted) { a->push_back(trusted ? "true" : "false"); });
};
const Operation browserHost = [](GoogleMeetDetectionClient& c, Answers a) {
  c.browserHost(4242,
                [a](std::optional<std::string> host) { a->push_back(host.value_or("none")); });
};
const Operation focusedField = [](GoogleMeetDetectionClient& c, Answers a) {
  c.focusedField(4242, [a](FocusedFieldReader::Snapshot s) { a->push_back(renderField(s)); });
};
const Operation codingWords = [](GoogleMeetDetectionClient& c, Answers a) {
  c.codingWords(4242, [a](std::vector<std::string> w) { a->push_back(renderWords(w)); });
};
const Operation requestPermission = [](GoogleMeetDetectionClient& c, Answers a) {
  c.requestPermission([a](bool trusted) { a->push_back(trusted ? "true" : "false"); });
};

// 55 lines, every fifth empty: the first 40 non-empty ones are w1...w49 without w5, w10...
std::pair<std::string, std::string> codingWordsFixture() {
  std::string reply, expected;
  int kept = 0;
  for (int i = 1; i <= 55; ++i) {
    bool empty = i % 5 == 0;
    reply += (empty ? "" : "w" + std::to_string(i)) + "\n";
    // Up to 49 there are nine multiples of five, which leaves 49 - 9 = 40 words, so w51 to w54 are
    // sent but not expected back.
    if (!empty && kept < 40) {
      expected += (kept ? "," : "") + ("w" + std::to_string(i));
      ++kept;
    }
  }
  return {reply, expected};
}

// Clients are locals of the test bodies, so they are gone before the clocks and the runtime folder
// they were built on.
class DetectionClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Without test peers the client would refuse the scripted service, so the tests are skipped
    // instead of failing.
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "test programs are admitted as peers only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    ::setenv("ORV_IPC_TEST_SERVICE", scriptedDetectorName, 1);
  }
  void TearDown() override {
    ::unsetenv("ORV_IPC_TEST_SERVICE");
    ::unsetenv("ORV_IPC_TEST_AMBRELLE");
  }

  // A fresh runtime folder, so the next client starts a service with `script`.
  void useScript(const json& script) {
    runtime.reset(); // gives back the environment's folder before the next one replaces it
    runtime = std::make_unique<test::PrivateRuntimeDir>();
    ::setenv("ORV_IPC_TEST_AMBRELLE", script.dump().c_str(), 1);
  }
  // The peer check lists the scripted program whatever `executable` says, so a test can start
  // another file and see it refused.
  std::unique_ptr<GoogleMeetDetectionClient> makeClient(fs::path executable = ORV_IPC_TEST_PEER) {
    return std::make_unique<GoogleMeetDetectionClient>(
        GoogleMeetDetectionClient::Configuration{scriptedDetectorName, executable,
                                                 IpcPeerCheck({ORV_IPC_TEST_PEER})},
        clock, main);
  }
  // Runs answers until `done` holds or real seconds pass.
  bool pumpUntil(const std::function<bool()>& done, double limit = 10) {
    auto deadline = std::chrono::steady_clock::now() + seconds(limit);
    while (std::chrono::steady_clock::now() < deadline) {
      main.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Its condition is never met, so it runs answers for the full time and gives an unwanted one the
  // chance to show up.
  void pumpFor(double limit) {
    pumpUntil([] { return false; }, limit);
  }
  // The scripted service made its socket and nobody listens on it any more.
  static bool serviceGone() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    auto path = IpcSocketFolder::socketPath(scriptedDetectorName).string();
    // No socket file means the service has not started yet, which must not pass for a service that
    // is gone.
    if (!fs::exists(path))
      return false;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A dead service leaves its socket file behind, and connecting to it is refused.
    return ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
  }

  ManualClock clock; // the time-outs
  ManualClock main;  // the main thread: answers wait here until the test runs them
  std::unique_ptr<test::PrivateRuntimeDir> runtime;
};

// Each row goes through four rounds, each a block of its own, so that its client is gone before
// the next round replaces the runtime folder.
TEST_F(DetectionClientTest, EachCallAnswersWithItsReplyOrItsFallback) {
  auto [wordsReply, wordsExpected] = codingWordsFixture();
  const Session tracked{"com.google.Chrome:7:meet/abc-defg-hij:1", "meet/abc-defg-hij"};
  // `method` is the name the call has on the wire: readUntracked also sends observe, and
  // requestPermission sends requestAccessibility. `timeout` is in seconds. `failsAtOnce` marks the
  // calls that give their fallback as soon as the connection breaks; the others sit out their
  // time-out.
  struct Row {
    const char* name;
    const char* method;
    Operation operation;
    double timeout;
    json reply;
    std::string answered;
    std::string fallback;
    bool failsAtOnce;
  } rows[] = {
      {"read",
       "observe",
       readTracking(tracked),
       3,
       {{"status", 1},
        {"id", "us.zoom.xos:42:zoom/app:1"},
        {"code", "zoom/app"},
        {"trusted", true}},
       "active us.zoom.xos:42:zoom/app:1 zoom/app trusted",
       "unknown trusted timed-out",
       true},
      {"readUntracked",
       "observe",
       readUntracked,
       3,
       {{"status", 0}, {"id", ""}, {"code", ""}, {"trusted", true}},
       "true",
       "false",
       true},
      {"browserHost",
       "browserHost",
       browserHost,
       1.5,
       {{"host", "meet.google.com"}},
       "meet.google.com",
       "none",
       false},
      {"focusedField",
       "focusedField",
       focusedField,
       1.5,
       {{"status", 2}, {"value", ""}, {"selectionLocation", 3}, {"selectionLength", 0}},
       "secure '' 3 0",
       "unreadable '' 0 0",
       false},
      {"codingWords",
       "codingWords",
       codingWords,
       1.5,
       {{"words", wordsReply}},
       wordsExpected,
       "",
       false},
      {"requestPermission",
       "requestAccessibility",
       requestPermission,
       5,
       {{"trusted", true}},
       "true",
       "false",
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    {
      SCOPED_TRACE("a reply");
      useScript({{row.method, {{"reply", row.reply}}}});
      auto client = makeClient();
      auto answers = std::make_shared<std::vector<std::string>>();
      row.operation(*client, answers);
      ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
      EXPECT_EQ(*answers, std::vector<std::string>{row.answered});
    }
    {
      SCOPED_TRACE("no reply: the fallback at the time-out, not before");
      useScript({{row.method, {{"silent", true}}}});
      auto client = makeClient();
      auto answers = std::make_shared<std::vector<std::string>>();
      row.operation(*client, answers);
      pumpFor(0.2);
      // Stops 0.01 s short of the time-out: browserHost must be silent at 1.49 s and answer at 1.5
      // s. The clock runs on from row to row, so just the steps count.
      clock.advanceSeconds(row.timeout - 0.01);
      pumpFor(0.05);
      EXPECT_TRUE(answers->empty());
      clock.advanceSeconds(0.01);
      ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
      EXPECT_EQ(*answers, std::vector<std::string>{row.fallback});
    }
    {
      SCOPED_TRACE("the service crashes on the message");
      useScript({{row.method, {{"crash", true}}}});
      auto client = makeClient();
      auto answers = std::make_shared<std::vector<std::string>>();
      row.operation(*client, answers);
      if (row.failsAtOnce) {
        ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
      } else {
        // A refused socket proves that the crash has happened, so the empty list below means the
        // call is waiting and not that the crash is still to come.
        ASSERT_TRUE(pumpUntil([] { return serviceGone(); }));
        pumpFor(0.1);
        EXPECT_TRUE(answers->empty()) << "waits for its time-out";
        clock.advanceSeconds(row.timeout);
        ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
      }
      EXPECT_EQ(*answers, std::vector<std::string>{row.fallback});
    }
    {
      SCOPED_TRACE("a reply after the time-out is dropped");
      useScript({{row.method, {{"reply", row.reply}, {"delayMs", 300}}}});
      auto client = makeClient();
      auto answers = std::make_shared<std::vector<std::string>>();
      row.operation(*client, answers);
      // The time-out passes at once while the reply is held back for 300 ms of real time. The 0.6
      // s of pumping below outlast that delay, so a reply let through would show as a second
      // entry.
      clock.advanceSeconds(2 * row.timeout);
      ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
      pumpFor(0.6);
      EXPECT_EQ(*answers, std::vector<std::string>{row.fallback});
    }
  }
}

TEST_F(DetectionClientTest, ObservationStatusesBecomeReadings) {
  auto reply = [](int status, const char* id, const char* code, bool trusted = true) {
    return json{{"status", status}, {"id", id}, {"code", code}, {"trusted", trusted}};
  };
  const Session tracked{"us.zoom.xos:42:zoom/app:1", "zoom/app"};
  // Status 3 reads as seen, 4 as lobby, and 7 as unknown. Status 1 needs an id and an acceptable
  // code: an empty id or "zoom/12" gives unknown. Status 2 counts as ended only if its id is that
  // of the tracked session. A status of the wrong type, the text "1", is handled like a failed
  // call and gives the timed-out reading though the clock never moves.
  struct Row {
    json reply;
    std::optional<Session> tracking;
    std::string reading;
  } rows[] = {
      {reply(3, "c:1", "meet/abc-defg-hij"), std::nullopt, "seen c:1 meet/abc-defg-hij trusted"},
      {reply(4, "c:1", "teams/join"), std::nullopt, "lobby c:1 teams/join trusted"},
      {reply(1, "", "zoom/app"), std::nullopt, "unknown trusted"},
      {reply(1, "u:1", "zoom/12"), std::nullopt, "unknown trusted"},
      {reply(2, tracked.id.c_str(), "zoom/app"), tracked, "ended " + tracked.id + " trusted"},
      {reply(2, "other:1", "zoom/app"), tracked, "unknown trusted"},
      {reply(2, tracked.id.c_str(), "zoom/app"), std::nullopt, "unknown trusted"},
      {reply(7, "c:1", "zoom/app"), std::nullopt, "unknown trusted"},
      {reply(0, "", "", false), std::nullopt, "unknown untrusted"},
      {json{{"status", "1"}}, std::nullopt, "unknown trusted timed-out"},
  };
  // One client asks once per row and the service hands out the replies in order, so this list has
  // to follow the rows.
  json replies = json::array();
  for (const auto& row : rows)
    replies.push_back(row.reply);
  useScript({{"observe", {{"replies", replies}}}});
  auto client = makeClient();
  for (const auto& row : rows) {
    auto answers = std::make_shared<std::vector<std::string>>();
    readTracking(row.tracking)(*client, answers);
    ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
    EXPECT_EQ(answers->front(), row.reading) << row.reply.dump();
  }
}

TEST_F(DetectionClientTest, AKilledServiceIsStartedAgainAndALateInvalidationKeepsTheNewConnection) {
  useScript(
      {{"browserHost", {{"reply", {{"host", "connection"}}}}}, {"observe", {{"crash", true}}}});
  auto client = makeClient();
  auto answers = std::make_shared<std::vector<std::string>>();
  browserHost(*client, answers);
  ASSERT_TRUE(pumpUntil([&] { return answers->size() == 1; }));
  std::string first = answers->back();
  // The scripted "connection" comes back longer: a part that differs between service processes,
  // then "-1", which stays the same on a later call over the same connection.
  ASSERT_EQ(first.rfind("connection-", 0), 0u);
  EXPECT_EQ(first.substr(first.rfind('-')), "-1");

  // The crash answers the read and tells of the closed connection; both wait on the main thread
  // while the next call already opens a new connection to a new service.
  readTracking(std::nullopt)(*client, answers);
  // Counts the waiting tasks for up to 1000 * 10 ms = 10 s without running them; pumpUntil would
  // run them and lose the order this test needs.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 1000 && main.pendingTasks() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return main.pendingTasks() == 2;
  }());
  browserHost(*client, answers);
  ASSERT_TRUE(pumpUntil([&] { return answers->size() == 3; }));
  EXPECT_EQ((*answers)[1], "unknown trusted timed-out");
  std::string second = (*answers)[2];
  EXPECT_NE(second, first) << "a new service process";
  EXPECT_EQ(second.substr(second.rfind('-')), "-1");

  browserHost(*client, answers);
  ASSERT_TRUE(pumpUntil([&] { return answers->size() == 4; }));
  EXPECT_EQ((*answers)[3], second) << "the same connection, not dropped by the old one's end";
}

TEST_F(DetectionClientTest, AServiceOfAnotherExecutableIsRefused) {
  // Both replies differ from the fallbacks, so "false" and "none" below show that the service was
  // not listened to.
  useScript({{"observe", {{"reply", {{"status", 0}, {"id", ""}, {"code", ""}, {"trusted", true}}}}},
             {"browserHost", {{"reply", {{"host", "meet.google.com"}}}}}});
  fs::path impostor = runtime->path / "impostor";
  // The copy behaves just like the scripted program, so the refusal rests on which file runs and
  // not on what it answers.
  fs::copy_file(ORV_IPC_TEST_PEER, impostor);
  fs::permissions(impostor, fs::perms::owner_all);
  auto client = makeClient(impostor);
  auto answers = std::make_shared<std::vector<std::string>>();
  readUntracked(*client, answers);
  ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
  EXPECT_EQ(*answers, std::vector<std::string>{"false"}) << "refused at once";

  browserHost(*client, answers);
  // As after a crash, this call does not report the refusal but waits for its 1.5 s.
  pumpFor(0.3);
  EXPECT_EQ(answers->size(), 1u);
  clock.advanceSeconds(1.5);
  ASSERT_TRUE(pumpUntil([&] { return answers->size() == 2; }));
  EXPECT_EQ(answers->back(), "none");
}

#ifdef ORV_AMBRELLE
TEST_F(DetectionClientTest, TheRealServiceStartsOnDemandAndAnswersEveryCall) {
  // No display and no accessibility bus: the service answers as one without its permission.
  test::PrivateRuntimeDir realRuntime;
  ::unsetenv("DISPLAY");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  // The manual clock is not moved in this test, so none of the six answers can come from a
  // time-out.
  GoogleMeetDetectionClient client(
      {std::string(ORV_BUNDLE_ID) + ".Ambrelle", ORV_AMBRELLE, IpcPeerCheck({ORV_AMBRELLE})}, clock,
      main);
  auto answers = std::make_shared<std::vector<std::string>>();
  for (const auto& operation : {readTracking(std::nullopt), readUntracked, browserHost,
                                focusedField, codingWords, requestPermission})
    operation(client, answers);
  ASSERT_TRUE(pumpUntil([&] { return answers->size() == 6; }, 20));
  // The answers come in the order the service finishes them.
  std::vector<std::string> expected{"unknown untrusted", "false", "none",
                                    "unreadable '' 0 0", "",      "false"};
  std::sort(answers->begin(), answers->end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(*answers, expected);
}
#endif

} // namespace
} // namespace orv

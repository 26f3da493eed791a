// The detector service's front: its five calls on scripted accessibility, and the real service
// started on demand on its socket.
#include "services/ambrelle/AmbrelleService.h"
#include "base/SerialQueue.h"
#include "base/UniqueFd.h"
#include "common/AmbrelleProtocol.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/IpcSocketFolder.h"
#include "platform/ipc/tests/IpcTestSupport.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "services/ambrelle/tests/AmbrelleTestClient.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <future>
#include <thread>

extern char** environ;

namespace orv {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kEditorPid = 4242;
constexpr int kGonePid = 4343;

// One service object of one connection, on scripted accessibility and workspace.
class ServiceFront {
public:
  ServiceFront() {
    workspace.setRunningApplications(
        {{{"Editor", "org.example.Editor", kEditorPid}, Workspace::ActivationPolicy::regular}});
  }
  json call(const std::string& method, json args = json::object()) {
    auto answer = std::make_shared<std::promise<json>>();
    service->serve(method, args, [answer](const json& reply) { answer->set_value(reply); });
    auto future = answer->get_future();
    if (future.wait_for(5s) != std::future_status::ready)
      return "no reply";
    return future.get();
  }
  void editorWindow(const std::string& title, const std::string& text) {
    int window = ax.addNode({AccessibilityRole::frame, title, {}, {}});
    ax.setFocusedWindow(kEditorPid, window);
    ScriptedAccessibility::Field field;
    field.text = text;
    field.caret = int(text.size());
    field.processIdentifier = kEditorPid;
    ax.addField(field);
  }

  ScriptedAccessibility ax;
  ScriptedWorkspace workspace;
  SerialQueue main{"test-main"};
  std::shared_ptr<AmbrelleService> service = AmbrelleService::make(ax, workspace, main);
};

TEST(AmbrelleServiceTest, ATrackingNeedsBothStringsInBoundsAndAValidCode) {
  const std::string id1024(1024, 'i');
  struct Case {
    const char* name;
    json args;
    bool accepted;
  } cases[] = {
      {"both, in bounds", {{"trackedID", id1024}, {"trackedCode", "meet/abc-defg-hij"}}, true},
      {"an id of 1,025 bytes", {{"trackedID", id1024 + "i"}, {"trackedCode", "zoom/app"}}, false},
      {"an empty id", {{"trackedID", ""}, {"trackedCode", "zoom/app"}}, false},
      {"a code of 129 bytes",
       {{"trackedID", "a"}, {"trackedCode", "zoom/" + std::string(124, '1')}},
       false},
      {"a code without a slash", {{"trackedID", "a"}, {"trackedCode", "zoomapp"}}, false},
      {"an unknown platform", {{"trackedID", "a"}, {"trackedCode", "webex/app"}}, false},
      {"the id alone", {{"trackedID", "a"}}, false},
      {"the code alone", {{"trackedCode", "zoom/app"}}, false},
      {"a null code", {{"trackedID", "a"}, {"trackedCode", nullptr}}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AmbrelleService::acceptedTracking(c.args).has_value(), c.accepted) << c.name;
  // The strings are kept as sent, not in their parsed form.
  auto kept = AmbrelleService::acceptedTracking(
      {{"trackedID", "x:1:app:2"}, {"trackedCode", "/teams/app"}});
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->code, "/teams/app");
}

TEST(AmbrelleServiceTest, ObserveRepliesEveryStatusShapeAndTheTrackedCodeWhenEnded) {
  ServiceFront front;
  // Nothing to scan: status 0 with trust.
  EXPECT_EQ(front.call("observe"),
            (json{{"status", 0}, {"id", ""}, {"code", ""}, {"trusted", true}}));
  // A tracked browser that has gone: ended, with the id and the code as they came.
  json tracked = {{"trackedID", "com.google.Chrome:4343:abc-defg-hij:7"},
                  {"trackedCode", "/meet/abc-defg-hij"}};
  EXPECT_EQ(front.call("observe", tracked), (json{{"status", 2},
                                                  {"id", "com.google.Chrome:4343:abc-defg-hij:7"},
                                                  {"code", "/meet/abc-defg-hij"},
                                                  {"trusted", true}}));
  // The same with an id over 1,024 bytes is untracked: nothing found.
  tracked["trackedID"] = "com.google.Chrome:4343:abc-defg-hij:" + std::string(1024, '7');
  EXPECT_EQ(front.call("observe", tracked)["status"], 0);
  // A Zoom window in a call.
  front.workspace.setRunningApplications(
      {{{"Zoom", "us.zoom.xos", 77}, Workspace::ActivationPolicy::regular}});
  int window = front.ax.addNode({AccessibilityRole::frame, "Zoom Meeting", {}, {}});
  front.ax.addNode({AccessibilityRole::pushButton, "Leave", {}, {}}, window);
  front.ax.setApplicationWindows(77, {window});
  EXPECT_EQ(front.call("observe"), (json{{"status", 1},
                                         {"id", "us.zoom.xos:77:app:" + std::to_string(window)},
                                         {"code", "zoom/app"},
                                         {"trusted", true}}));
  front.ax.setTrusted(false);
  EXPECT_EQ(front.call("observe"), AmbrelleProtocol::untrustedObserveReply());
  EXPECT_EQ(front.call("observe")["trusted"], false);
}

TEST(AmbrelleServiceTest, PidCallsReadOnlyARunningApplicationWithTrust) {
  ServiceFront front;
  front.editorWindow("main.cpp \u2014 Orbit", "auto total = sumAll(values)");
  EXPECT_EQ(front.call("focusedField", {{"pid", kEditorPid}}),
            (json{{"status", 1},
                  {"value", "auto total = sumAll(values)"},
                  {"selectionLocation", 27},
                  {"selectionLength", 0}}));
  EXPECT_EQ(front.call("codingWords", {{"pid", kEditorPid}}),
            (json{{"words", "sumAll\nmain.cpp"}}));
  EXPECT_EQ(front.call("browserHost", {{"pid", kEditorPid}}), (json{{"host", ""}}));

  // A process that has exited: the empty replies, and no reader asks anything.
  const int reads = front.ax.readCount();
  const json unreadable = {
      {"status", 0}, {"value", ""}, {"selectionLocation", 0}, {"selectionLength", 0}};
  for (json pid : {json(kGonePid), json(-1), json(int64_t(1) << 40), json("4242"), json()}) {
    EXPECT_EQ(front.call("focusedField", {{"pid", pid}}), unreadable) << pid;
    EXPECT_EQ(front.call("codingWords", {{"pid", pid}}), (json{{"words", ""}})) << pid;
    EXPECT_EQ(front.call("browserHost", {{"pid", pid}}), (json{{"host", ""}})) << pid;
  }
  EXPECT_EQ(front.ax.readCount(), reads);

  front.ax.setTrusted(false);
  EXPECT_EQ(front.call("focusedField", {{"pid", kEditorPid}}), unreadable);
  EXPECT_EQ(front.call("codingWords", {{"pid", kEditorPid}}), (json{{"words", ""}}));
  EXPECT_EQ(front.call("requestAccessibility"), (json{{"trusted", false}}));
  EXPECT_EQ(front.ax.trustRequests(), 1);
  front.ax.setTrusted(true);
  EXPECT_EQ(front.call("requestAccessibility"), (json{{"trusted", true}}));
}

TEST(AmbrelleServiceTest, OneWordHasNoLineFeedAndNoneIsEmpty) {
  ServiceFront front;
  front.editorWindow("notes", "call fetchUser now");
  EXPECT_EQ(front.call("codingWords", {{"pid", kEditorPid}}), (json{{"words", "fetchUser"}}));
  ServiceFront plain;
  plain.editorWindow("notes", "nothing here");
  EXPECT_EQ(plain.call("codingWords", {{"pid", kEditorPid}}), (json{{"words", ""}}));
}

// The real service, started on demand in a private runtime folder, without a desktop or an
// accessibility bus: it is untrusted.
class AmbrelleProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "test programs are admitted as peers only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    ::unsetenv("DISPLAY");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  }
  static IpcClient::Service service() { return test::AmbrelleTestClient::service(); }
  std::shared_ptr<IpcClient> connect() { return test::AmbrelleTestClient::connect(); }
  static json call(IpcClient& client, const std::string& method, json args = json::object()) {
    return test::AmbrelleTestClient::call(client, method, std::move(args));
  }
  static int runAndWait(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
      return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path socket() const { return IpcSocketFolder::socketPath(service().name); }

  test::PrivateRuntimeDir runtime;
};

TEST_F(AmbrelleProcessTest, TheFiveCallsAnswerInTheirShapesWithoutTrust) {
  auto client = connect();
  ASSERT_TRUE(client) << "the service did not start";
  EXPECT_EQ(client->peer().executable, fs::canonical(ORV_AMBRELLE));
  EXPECT_EQ(call(*client, "observe",
                 {{"trackedID", std::string(1024, 'a')}, {"trackedCode", "zoom/app"}}),
            (json{{"status", 0}, {"id", ""}, {"code", ""}, {"trusted", false}}));
  EXPECT_EQ(call(*client, "requestAccessibility"), (json{{"trusted", false}}));
  EXPECT_EQ(call(*client, "browserHost", {{"pid", int(::getpid())}}), (json{{"host", ""}}));
  EXPECT_EQ(call(*client, "focusedField", {{"pid", int(::getpid())}}),
            (json{{"status", 0}, {"value", ""}, {"selectionLocation", 0}, {"selectionLength", 0}}));
  EXPECT_EQ(call(*client, "codingWords", {{"pid", int(::getpid())}}), (json{{"words", ""}}));

  // Several calls in flight on one connection: each answered once.
  std::vector<std::shared_ptr<std::promise<json>>> answers;
  for (int i = 0; i < 8; ++i) {
    answers.push_back(std::make_shared<std::promise<json>>());
    client->call(i % 2 ? "codingWords" : "observe", {{"pid", 1}},
                 [answer = answers.back()](const json& reply) { answer->set_value(reply); });
  }
  for (auto& answer : answers)
    EXPECT_EQ(answer->get_future().wait_for(10s), std::future_status::ready);
  client->invalidate();
}

TEST_F(AmbrelleProcessTest, OnlyAnAdmittedProgramOfOurUserIsServed) {
  ASSERT_TRUE(connect());
  // The build tree's own test program is answered; a copy of it elsewhere is not.
  EXPECT_EQ(runAndWait({ORV_IPC_TEST_PEER, "--call", socket().string()}), 0);
  fs::path copy = runtime.path / "impostor";
  fs::copy_file(ORV_IPC_TEST_PEER, copy);
  ::chmod(copy.c_str(), 0755);
  EXPECT_EQ(runAndWait({copy.string(), "--call", socket().string()}), 3);
  if (::geteuid() != 0)
    return; // a second user needs root
  // Another user that can reach the socket is closed without a reply.
  ::chmod(runtime.path.c_str(), 0755);
  ::chmod(socket().parent_path().c_str(), 0755);
  ::chmod(socket().c_str(), 0777);
  EXPECT_EQ(runAndWait({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                        ORV_IPC_TEST_PEER, "--call", socket().string()}),
            3);
}

TEST_F(AmbrelleProcessTest, AFrameThatIsNotJsonClosesOnlyItsConnection) {
  auto client = connect();
  ASSERT_TRUE(client);
  UniqueFd raw(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::connect(raw.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const char frame[] = {0, 0, 0, 5, 'n', 'o', 'p', 'e', '!'};
  ASSERT_EQ(::write(raw.get(), frame, sizeof frame), ssize_t(sizeof frame));
  timeval wait{5, 0};
  ::setsockopt(raw.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char byte = 0;
  EXPECT_EQ(::read(raw.get(), &byte, 1), 0) << "the bad connection is closed";
  EXPECT_EQ(call(*client, "codingWords", {{"pid", 1}}), (json{{"words", ""}}))
      << "the other connection still answers";
}

TEST_F(AmbrelleProcessTest, TwoStartsAtOnceLeaveOneService) {
  std::vector<pid_t> started;
  for (int i = 0; i < 2; ++i) {
    char* argv[] = {const_cast<char*>(ORV_AMBRELLE), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, ORV_AMBRELLE, nullptr, nullptr, argv, environ), 0);
    started.push_back(pid);
  }
  // One of them finds the other listening (or holding the lock) and ends at once.
  int ended = -1;
  for (int tries = 0; tries < 100 && ended < 0; ++tries) {
    for (size_t i = 0; i < started.size(); ++i) {
      int status = 0;
      if (::waitpid(started[i], &status, WNOHANG) == started[i]) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        ended = int(i);
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_GE(ended, 0) << "both instances kept running";
  auto client = connect();
  ASSERT_TRUE(client);
  const pid_t survivor = started[1 - ended];
  EXPECT_EQ(client->peer().pid, survivor);
  client->invalidate();
  ::kill(survivor, SIGTERM);
  ::waitpid(survivor, nullptr, 0);
}

// Whether a process runs (an exited one not yet reaped does not).
bool ambrelleProcessRuns(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line))
    return false;
  auto paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Test builds shorten the idle time, so the exit is seen in a second rather than half a minute.
TEST_F(AmbrelleProcessTest, ItEndsWhenIdleAndTheNextClientStartsItAgain) {
  ::setenv("ORV_AMBRELLE_IDLE_MS", "200", 1);
  auto client = connect();
  ::unsetenv("ORV_AMBRELLE_IDLE_MS"); // read by the service at its start only
  ASSERT_TRUE(client);
  const pid_t first = client->peer().pid;
  // An open connection holds the exit off for several idle times.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(call(*client, "codingWords", {{"pid", 1}}), (json{{"words", ""}}));
  client->invalidate();

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (ambrelleProcessRuns(first) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(ambrelleProcessRuns(first)) << "the idle service did not end";
  EXPECT_FALSE(fs::exists(socket())) << "its socket is removed";

  auto next = connect();
  ASSERT_TRUE(next);
  EXPECT_NE(next->peer().pid, first);
  EXPECT_EQ(call(*next, "codingWords", {{"pid", 1}}), (json{{"words", ""}}));
  const pid_t second = next->peer().pid;
  next->invalidate();
  ::kill(second, SIGTERM);
}

} // namespace
} // namespace orv

/*
 * Exercises the agent client over a real IPC connection against a launcher scripted in this
 * process, checking how replies, silence, cancellation and a lost connection become outcomes. The
 * listener's callbacks arrive on other threads, while the client's time limits follow a manual
 * clock that the tests move. Tests therefore wait in real time until the launcher has seen the
 * call, and only then advance the clock, cancel or stop the listener. Outcomes are collected by a
 * Delivered sink, which also counts deliveries.
 */
#include "app/agents/TarnwickClient.h"
#include "app/agents/tests/AgentClientTestSupport.h"

#include "base/Crypto.h"
#include "base/DomainError.h"
#include "base/StrictJson.h"
#include "common/AgentCLIError.h"
#include "platform/ipc/IpcListener.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/tests/IpcTestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;

namespace {

const char* const serviceName = "com.orvindle.test.Tarnwick";
const std::string helperText = "The CLI helper did not respond. Reopen Orvindle and try again.";

// A scripted launcher in this process: it answers each call with `answer`, or keeps the call
// unanswered (its respond is kept for a late reply) when `answer` is null.
class ScriptedLauncher {
public:
  explicit ScriptedLauncher(std::optional<nlohmann::json> answer)
      : answer_(std::move(answer)),
        listener_(serviceName, IpcPeerCheck({}), [this](const IpcPeer&) {
          // Counts connections, not calls, so a test can tell that no connection was made at all.
          ++accepted;
          return IpcListener::Session{
              [this](const std::string& method, const nlohmann::json&,
                     IpcListener::Respond respond) { received(method, std::move(respond)); },
              [this] { ++closed; }};
        }) {}

  // Returns at once when a call has already arrived, because the predicate looks at the recorded
  // methods and not just at the notification.
  bool awaitCall() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [this] { return !methods_.empty(); });
  }
  // Polls the atomic counter for up to 1000 x 10 ms = 10 s, as closing a session notifies nobody.
  bool awaitClosed() {
    for (int i = 0; i < 1000 && closed == 0; ++i)
      std::this_thread::sleep_for(10ms);
    return closed > 0;
  }
  std::string method() {
    std::lock_guard lock(mutex_);
    return methods_.empty() ? "" : methods_.front();
  }
  void answerLate(const nlohmann::json& reply) {
    std::lock_guard lock(mutex_);
    if (kept_)
      kept_(reply);
  }
  void stop() { listener_.stop(); }

  std::atomic<int> accepted{0};
  std::atomic<int> closed{0};

private:
  // The scripted answer is sent before the mutex is taken, so respond does not run under the lock
  // here.
  void received(const std::string& method, IpcListener::Respond respond) {
    if (answer_)
      respond(*answer_);
    std::lock_guard lock(mutex_);
    methods_.push_back(method);
    // Stored under the same lock as the method name, so once awaitCall has returned true,
    // answerLate finds the respond to use.
    if (!answer_)
      kept_ = std::move(respond);
    changed_.notify_all();
  }

  std::optional<nlohmann::json> answer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> methods_;
  IpcListener::Respond kept_;
  // Declared last: it starts after the mutex, list and answer its callbacks use exist, and is
  // destroyed before them.
  IpcListener listener_;
};

AgentCLIRequest someRequest() {
  return {"task", "title", "transcript", "", WallTime(), "UTC"};
}

class TarnwickClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "scripted launchers are admitted only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
  }
  // Nothing is started: the scripted launcher already listens, or the call finds nobody.
  TarnwickClient client{{serviceName, "/nonexistent/tarnwick"}, clock, clock};

  // Returns without waiting; the caller has to await the outcome with the clock.
  test::Delivered<std::string> launch() {
    test::Delivered<std::string> d;
    client.launch(AgentCLIProvider::claude, "{}", "{}", d.sink());
    return d;
  }

  test::PrivateRuntimeDir runtime;
  ManualClock clock;
};

} // namespace

TEST_F(TarnwickClientTest, SilentLauncherGivesHelperUnavailableAfter30Seconds) {
  ScriptedLauncher launcher(std::nullopt);
  test::Delivered<std::string> d;
  client.launch(AgentCLIProvider::claude, "{}", "{}", d.sink());
  ASSERT_TRUE(launcher.awaitCall());
  EXPECT_EQ(launcher.method(), "launch");
  // 29.9 s must leave the call pending; the next 0.2 s bring the total to 30.1 s, past the limit.
  clock.advanceSeconds(29.9);
  EXPECT_FALSE(d.outcome);
  clock.advanceSeconds(0.2);
  ASSERT_TRUE(d.outcome);
  EXPECT_EQ(test::errorText(*d.outcome), helperText);
  EXPECT_TRUE(launcher.awaitClosed()) << "the connection is closed by the time-out";
  launcher.answerLate({{"path", "/late"}});
  // Real time for the late reply to travel, then a run of whatever it may have queued on the
  // clock; without both, the count could be read too early.
  std::this_thread::sleep_for(50ms);
  clock.runPending();
  EXPECT_EQ(d.count, 1) << "a late reply changes nothing";
}

TEST_F(TarnwickClientTest, SilentPreparationTimesOutAfter270Seconds) {
  ScriptedLauncher launcher(std::nullopt);
  test::Delivered<AgentProjectDrafts> d;
  client.prepareProjects({}, someRequest(), CancellationToken(), d.sink());
  ASSERT_TRUE(launcher.awaitCall());
  EXPECT_EQ(launcher.method(), "prepareProjects");
  clock.advanceSeconds(269);
  EXPECT_FALSE(d.outcome);
  // 269 + 1 is exactly 270 s, so the limit itself already counts as timed out. Unlike a silent
  // launch, this gives a text of its own.
  clock.advanceSeconds(1);
  ASSERT_TRUE(d.outcome);
  EXPECT_TRUE(d.outcome->failedWith<DomainError>());
  EXPECT_EQ(test::errorText(*d.outcome), "Project preparation timed out.");
  EXPECT_TRUE(launcher.awaitClosed());
}

TEST_F(TarnwickClientTest, CancellationDuringAndBeforePreparation) {
  ScriptedLauncher launcher(std::nullopt);
  CancellationToken during;
  test::Delivered<AgentProjectDrafts> d;
  client.prepareProjects({}, someRequest(), during, d.sink());
  ASSERT_TRUE(launcher.awaitCall());
  // Cancelled only after the launcher holds the call, so an open connection exists to be closed.
  during.cancel();
  ASSERT_TRUE(d.await(clock));
  EXPECT_TRUE(d.outcome->failedWith<CancellationError>());
  EXPECT_TRUE(launcher.awaitClosed()) << "the launcher sees the connection end";

  CancellationToken before;
  before.cancel();
  test::Delivered<AgentProjectDrafts> early;
  client.prepareProjects({}, someRequest(), before, early.sink());
  ASSERT_TRUE(early.await(clock));
  EXPECT_TRUE(early.outcome->failedWith<CancellationError>());
  std::this_thread::sleep_for(100ms);
  // The one connection is from the first half of the test; the pause above gives a wrongly made
  // second one time to show up.
  EXPECT_EQ(launcher.accepted, 1) << "no connection for a task cancelled before it starts";
}

TEST_F(TarnwickClientTest, RepliesWithValuesAndTexts) {
  AgentProjectDrafts drafts{"s", {{"a", "A", "p", {}, {}}}, {"w"}};
  // Each reply is read by both calls: launch looks for the path, preparation for the data, and
  // either wins over a message beside it. With neither value nor message, each call falls back to
  // its own text. The last reply holds data whose summary is a number, so it fails to decode,
  // while launch just sees no path.
  struct Case {
    nlohmann::json reply;
    std::string launch;  // the path, or the error's text
    std::string prepare; // "drafts", or the error's text
  } cases[] = {
      {{{"path", "/h/F"}, {"data", Crypto::base64(*encodeJson(drafts).text)}, {"message", "x"}},
       "/h/F",
       "drafts"},
      {{{"message", "This handoff is too large. Use a shorter note."}},
       "This handoff is too large. Use a shorter note.",
       "This handoff is too large. Use a shorter note."},
      {nlohmann::json::object(), "The agent could not be opened.", "Project preparation failed."},
      {{{"data", Crypto::base64("{\"summary\":1}")}},
       "The agent could not be opened.",
       "The data couldn't be read because it isn't in the correct format."},
  };
  for (const auto& c : cases) {
    // A fresh runtime folder for each case keeps its listener apart from the one of the case
    // before.
    test::PrivateRuntimeDir own;
    ScriptedLauncher launcher(c.reply);
    auto l = launch();
    ASSERT_TRUE(l.await(clock));
    EXPECT_EQ(l.outcome->ok() ? l.outcome->value() : test::errorText(*l.outcome), c.launch);
    if (!l.outcome->ok())
      EXPECT_TRUE(l.outcome->failedWith<DomainError>());

    test::Delivered<AgentProjectDrafts> p;
    client.prepareProjects({}, someRequest(), CancellationToken(), p.sink());
    ASSERT_TRUE(p.await(clock));
    if (c.prepare == "drafts")
      EXPECT_EQ(p.outcome->get(), drafts);
    else
      EXPECT_EQ(test::errorText(*p.outcome), c.prepare);
  }
}

TEST_F(TarnwickClientTest, UnreachableOrClosingLauncherIsHelperUnavailable) {
  // No listener exists yet and the configured program path does not exist, so the client can
  // neither connect nor start a launcher.
  auto nobody = launch();
  ASSERT_TRUE(nobody.await(clock));
  EXPECT_EQ(test::errorText(*nobody.outcome), helperText);

  ScriptedLauncher launcher(std::nullopt);
  test::Delivered<AgentProjectDrafts> p;
  client.prepareProjects({}, someRequest(), CancellationToken(), p.sink());
  ASSERT_TRUE(launcher.awaitCall());
  // Ends the connection with the call unanswered. The expected helper text, not the time-out text,
  // shows that the loss of the connection itself decided the outcome.
  launcher.stop();
  ASSERT_TRUE(p.await(clock));
  EXPECT_EQ(test::errorText(*p.outcome), helperText);
}

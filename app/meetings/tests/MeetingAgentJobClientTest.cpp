/*
 * Runs the job client against a separate launcher process over a local socket and checks that a
 * call gives one outcome, whether a reply, a time-out or a failed start comes first. In most tests
 * the time-outs run on a manual clock and fire only when the test advances it, while replies
 * arrive in real time and are awaited through a locked list or a promise. The launcher takes its
 * settings from environment variables it inherits, so these must be set before the call that
 * starts it. Two tests reach the same client through the repo resolver.
 */
#include "app/meetings/MeetingAgentJobClient.h"
#include "app/meetings/MeetingRepoResolver.h"

#include "base/DecodeError.h"
#include "base/EncodeError.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "common/MeetingLiveError.h"
#include "common/MeetingRepoCatalogueRequest.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/IpcSocketFolder.h"
#include "platform/ipc/tests/IpcTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace orv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const fs::path peerProgram = ORV_IPC_TEST_PEER;
const char* const serviceName = "com.orvindle.test.Tarnwick";

// Collects the outcomes of calls; every call must have exactly one.
struct Outcomes {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Outcome<std::string>> list;

  // The closure captures this, so the Outcomes object must outlive any call that can still answer
  // through it.
  MeetingAgentJobClient::Completion sink() {
    return [this](Outcome<std::string> o) {
      std::lock_guard lock(mutex);
      list.push_back(std::move(o));
      changed.notify_all();
    };
  }
  // The predicate is checked under the lock before sleeping, so an outcome that arrived earlier is
  // not missed. The bound is real time, whatever the manual clock says. The wait accepts n or
  // more, so a test for exactly n must also look at count().
  bool waitFor(size_t n, std::chrono::milliseconds bound = 10s) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, bound, [&] { return list.size() >= n; });
  }
  size_t count() {
    std::lock_guard lock(mutex);
    return list.size();
  }
  // Returns a copy, because a reference into the vector could dangle when a later push_back
  // reallocates it.
  Outcome<std::string> at(size_t i) {
    std::lock_guard lock(mutex);
    return list.at(i);
  }
};

// Unwraps a failure by letting get() rethrow it. A success and an error of another type both give
// nullopt, so comparing with an expected error fails the assertion instead of ending the test with
// a stray exception.
std::optional<MeetingLiveError> meetingError(const Outcome<std::string>& o) {
  try {
    o.get();
  } catch (const MeetingLiveError& e) {
    return e;
  } catch (...) {
  }
  return std::nullopt;
}

// Gives readable text for an assertion message. The pointer must not be null, since rethrowing a
// null exception_ptr is undefined; gtest evaluates a streamed message only when the assertion has
// failed, which is when an error exists.
std::string describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const MeetingLiveError& x) {
    return x.description();
  } catch (const DecodeError& x) {
    return x.description();
  } catch (...) {
    return "another error";
  }
}

class AgentJobClient : public ::testing::Test {
protected:
  // A skip here keeps the test body from running, but TearDown still runs; unsetting a variable
  // that was never set does no harm.
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "the scripted launcher is admitted only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    ::setenv("ORV_IPC_TEST_SERVICE", serviceName, 1);
  }
  void TearDown() override {
    ::unsetenv("ORV_IPC_TEST_SERVICE");
    ::unsetenv("ORV_IPC_TEST_CATALOGUE");
  }
  // Clients made here share the fixture's clock, so one advance reaches the time-outs of all of
  // them.
  MeetingAgentJobClient client(fs::path executable = peerProgram) {
    return MeetingAgentJobClient({serviceName, executable}, clock);
  }
  // Calls once with the clock at rest and waits (real time, bounded) for the outcome.
  Outcome<std::string> callAndWait(const MeetingAgentJobClient& c, std::string operation,
                                   std::string payload = "{}") {
    Outcomes outcomes;
    // The 30 s limit is on the manual clock, which nobody moves here, so it cannot end the call.
    // Only the 10 s of real time in waitFor bounds the wait.
    c.raw(operation, payload, 30, outcomes.sink());
    EXPECT_TRUE(outcomes.waitFor(1)) << operation << " never resolved";
    return outcomes.count() ? outcomes.at(0)
                            : Outcome<std::string>::failure(std::runtime_error("none"));
  }

  test::PrivateRuntimeDir runtime;
  ManualClock clock;
};

TEST_F(AgentJobClient, RepliesFromTheLauncher) {
  auto c = client();
  auto data = callAndWait(c, "data", "{\"roots\":[]}");
  ASSERT_TRUE(data.ok()) << "the launcher is started on demand";
  EXPECT_EQ(data.value(), "data:{\"roots\":[]}");
  auto both = callAndWait(c, "dataAndMessage", "x");
  ASSERT_TRUE(both.ok()) << "data wins over a message";
  EXPECT_EQ(both.value(), "dataAndMessage:x");
  EXPECT_EQ(meetingError(callAndWait(c, "message")),
            MeetingLiveError::helper("Unknown meeting request."));
  // A reply with neither data nor message counts as an answer from the helper and keeps its own
  // error, whereas a closed connection below becomes helperUnavailable.
  EXPECT_EQ(meetingError(callAndWait(c, "neither")),
            MeetingLiveError::helper("The helper did not answer."));
  EXPECT_EQ(meetingError(callAndWait(c, "close")), MeetingLiveError::helperUnavailable())
      << "a launcher that closes the connection";
  EXPECT_TRUE(callAndWait(c, "data").ok()) << "and is started again on the next call";
}

TEST_F(AgentJobClient, TheTimeOutAndALateReplyGiveOneOutcome) {
  auto c = client();
  // Starting the launcher first keeps its start-up time out of the 150 ms sleep below.
  ASSERT_TRUE(callAndWait(c, "data").ok()); // the launcher is running
  Outcomes outcomes;
  c.raw("late", "400", 5, outcomes.sink());
  std::this_thread::sleep_for(150ms); // the call is with the launcher
  clock.advanceSeconds(5);
  // The count is read with no wait, so the time-out must have run its completion inside
  // advanceSeconds.
  ASSERT_EQ(outcomes.count(), 1u);
  EXPECT_EQ(meetingError(outcomes.at(0)), MeetingLiveError::helperUnavailable());
  std::this_thread::sleep_for(600ms); // the reply has come and gone
  EXPECT_EQ(outcomes.count(), 1u);

  // The time-out after a reply does nothing.
  Outcomes answered;
  c.raw("data", "", 5, answered.sink());
  ASSERT_TRUE(answered.waitFor(1));
  // Six seconds is past the call's limit of five, so a timer left armed after the reply would fire
  // here.
  clock.advanceSeconds(6);
  EXPECT_EQ(answered.count(), 1u);
  EXPECT_TRUE(answered.at(0).ok());
}

TEST_F(AgentJobClient, AMissingOrForeignLauncherResolvesWithoutTheTimeOut) {
  auto missing = client(runtime.path / "no-such-launcher");
  // The clock stands still in callAndWait, so this failure has to come from the attempt to start
  // the launcher and not from the 30 s limit.
  EXPECT_EQ(meetingError(callAndWait(missing, "data")), MeetingLiveError::helperUnavailable());

  // The copy has the same bytes as the admitted program, so only its location can be the ground
  // for refusal.
  fs::path copy = runtime.path / "tarnwick";
  fs::copy_file(peerProgram, copy);
  auto foreign = client(copy);
  EXPECT_EQ(meetingError(callAndWait(foreign, "data")), MeetingLiveError::helperUnavailable())
      << "a launcher outside the admitted places is refused";
}

TEST_F(AgentJobClient, AnEncodingFailureIsThrownBeforeAnyConnection) {
  auto c = client();
  Outcomes outcomes;
  // These two bytes are not valid UTF-8. The error goes to the caller as an exception, so the
  // completion must not run as well; the short sleep gives a wrong second report time to show.
  MeetingRepoCatalogueRequest bad{{std::string("\xff\xfe")}};
  EXPECT_THROW(c.call(MeetingAgentJobClient::Operation::reposCatalogue, bad, 5, outcomes.sink()),
               EncodeError);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(outcomes.count(), 0u);
  EXPECT_FALSE(fs::exists(IpcSocketFolder::socketPath(serviceName))) << "nothing was started";
}

TEST_F(AgentJobClient, JobOperations) {
  auto c = client();
  // A promise accepts one value and throws on a second, so a repeated outcome would not pass
  // silently.
  std::promise<Outcome<MeetingAgentJob>> status, cancel;
  c.jobStatus("job-7", [&](Outcome<MeetingAgentJob> o) { status.set_value(o); });
  c.cancelJob("job-8", [&](Outcome<MeetingAgentJob> o) { cancel.set_value(o); });
  auto s = status.get_future().get();
  ASSERT_TRUE(s.ok()) << describe(s.error());
  EXPECT_EQ(s.value().id, "job-7");
  EXPECT_EQ(s.value().status, MeetingAgentJobStatus::running);
  auto x = cancel.get_future().get();
  ASSERT_TRUE(x.ok());
  EXPECT_EQ(x.value().status, MeetingAgentJobStatus::cancelled);
  EXPECT_EQ(MeetingAgentJobClient::operationName(MeetingAgentJobClient::Operation::calendarEvents),
            "calendar.events");
}

// Replies and time-outs racing on real threads: each call resolves exactly once.
TEST_F(AgentJobClient, ReplyVersusTimeOutRace) {
  // Here the time-outs run on a real pool instead of the manual clock, so that they compete with
  // replies.
  WorkerPool timers(2);
  MeetingAgentJobClient c({serviceName, peerProgram}, timers);
  // The same service name is used, so the launcher is already up and the race is between reply and
  // timer, not start-up and timer.
  ASSERT_TRUE(callAndWait(client(), "data").ok());
  std::atomic<int> resolved{0};
  std::vector<std::shared_ptr<std::atomic<int>>> perCall;
  for (int i = 0; i < 200; ++i) {
    // Each closure shares ownership of its counter, so a late second outcome still has a valid
    // place to be counted.
    auto count = std::make_shared<std::atomic<int>>(0);
    perCall.push_back(count);
    // The limits cycle from 0 to 3.5 ms: call 0 gets 0 s and call 7 gets 0.0005 * 7 = 0.0035 s, so
    // that time-outs fall on both sides of a quick reply.
    c.raw("data", std::to_string(i), 0.0005 * (i % 8), [count, &resolved](Outcome<std::string>) {
      ++*count;
      ++resolved;
    });
  }
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (resolved < 200 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(200ms); // room for any second outcome
  EXPECT_EQ(resolved, 200);
  // The total alone could hide one call resolved twice and another not at all; the counters per
  // call tell them apart.
  for (auto& count : perCall)
    EXPECT_EQ(*count, 1);
}

TEST_F(AgentJobClient, TheRepoResolverAsksTheLauncher) {
  ::setenv("ORV_IPC_TEST_CATALOGUE",
           R"([{"path":"/h/Code/apps/billing","name":"Billing-Service","aliases":[],"score":0},
               {"path":"/h/Code/payments","name":"Payments","aliases":[],"score":0}])",
           1);
  auto c = client();
  MeetingRepoResolver resolver(c);
  MeetingTopic topic;
  topic.title = "Invoices";
  topic.summary = {"The website needs a fix"};
  std::promise<Outcome<std::vector<MeetingRepoCandidate>>> result;
  resolver.resolve("billing service", topic, [&](auto o) { result.set_value(o); });
  auto candidates = result.get_future().get();
  ASSERT_TRUE(candidates.ok());
  // "billing service" finds "Billing-Service" despite the case and the hyphen, and the Payments
  // entry is left out.
  ASSERT_EQ(candidates.value().size(), 1u);
  EXPECT_EQ(candidates.value()[0].path, "/h/Code/apps/billing");
  EXPECT_DOUBLE_EQ(candidates.value()[0].score, 1.1);

  ::setenv("ORV_IPC_TEST_CATALOGUE", R"([{"path":"/x","name":"X","aliases":[]}])", 1);
  // A launcher already running keeps its old environment; start a new one.
  MeetingAgentJobClient fresh({std::string(serviceName) + ".2", peerProgram}, clock);
  ::setenv("ORV_IPC_TEST_SERVICE", (std::string(serviceName) + ".2").c_str(), 1);
  // With no name given the resolver still fetches the catalogue, so the malformed entry is reached
  // and the decoding error comes out through the completion.
  MeetingRepoResolver second(fresh);
  std::promise<Outcome<std::vector<MeetingRepoCandidate>>> broken;
  second.resolve(std::nullopt, topic, [&](auto o) { broken.set_value(o); });
  EXPECT_TRUE(broken.get_future().get().failedWith<DecodeError>()) << "an entry without score";
}

TEST_F(AgentJobClient, AnUnansweredCatalogueFailsAfterThirtySeconds) {
  // Something that starts but never listens: the client keeps retrying until the time-out.
  auto c = client("/bin/true");
  MeetingRepoResolver resolver(c);
  std::promise<Outcome<std::vector<MeetingRepoCandidate>>> result;
  auto future = result.get_future();
  resolver.resolve("x", MeetingTopic{}, [&](auto o) { result.set_value(o); });
  // The limit of 30 s is the resolver's own, as the test passes none. At 29.9 s a short real wait
  // shows nothing has resolved; the last 0.1 s must end it.
  clock.advanceSeconds(29.9);
  EXPECT_EQ(future.wait_for(200ms), std::future_status::timeout);
  clock.advanceSeconds(0.1);
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  auto outcome = future.get();
  ASSERT_TRUE(outcome.failedWith<MeetingLiveError>());
  // meetingError takes only string outcomes, so the error is wrapped again to compare its value
  // and not just its type.
  EXPECT_EQ(meetingError(Outcome<std::string>::failure(outcome.error())),
            MeetingLiveError::helperUnavailable());
}

} // namespace

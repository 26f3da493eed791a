// The detector service's calls: the first call of a client, which starts the service on demand;
// warm round trips on one connection; one meeting observation over a browser page of 1,500
// elements; and a browser host asked while a scan of another connection runs. The socket
// benchmarks need a build that admits its own programs as peers (-DORV_IPC_TEST_PEERS=ON).
#include "base/SerialQueue.h"
#include "bench/BenchOnce.h"
#include "common/AmbrelleProtocol.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "services/ambrelle/AmbrelleService.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

namespace {

using namespace orv;
using json = nlohmann::json;
namespace fs = std::filesystem;

// The scripted workspace's application, the accessibility windows listed for it and the
// browserHost request all use this id; they must agree, or the page is not tied to the browser
// asked about.
constexpr int kBrowserPid = 5001;

// A private socket folder, without a desktop or an accessibility bus, for the whole run.
struct AmbrelleBenchScene {
  // Kept so that the destructor can delete the folder and the sockets in it.
  fs::path root;
  AmbrelleBenchScene() {
    char pattern[] = "/tmp/orv-bench-ambrelle.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern is a writable array and not a
    // pointer to a literal. The scene is built before the first connect, so that the environment
    // set here is in place by then.
    root = ::mkdtemp(pattern);
    ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    ::unsetenv("DISPLAY");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  }
  ~AmbrelleBenchScene() {
    // The overload that takes an error code does not throw for a failed removal, which matters in
    // a destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

IpcClient::Service ambrelleService() {
  return {std::string(ORV_BUNDLE_ID) + AmbrelleProtocol::serviceSuffix, ORV_AMBRELLE,
          IpcPeerCheck({ORV_AMBRELLE})};
}

std::shared_ptr<IpcClient> connectAmbrelle() {
  // The second argument of connect turns true once ten seconds have passed. It refers to this
  // local, so it is good only while connect runs. A null client means that no connection was made,
  // and callers test for it before use.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  return IpcClient::connect(ambrelleService(),
                            [&] { return std::chrono::steady_clock::now() > deadline; }, {})
      .client;
}

json callAmbrelle(IpcClient& client, const std::string& method, const json& args) {
  // Turns the callback call into a blocking one. The promise is shared because the callback must
  // be copyable and a promise is not. The wait has no time limit, so this must not run on the
  // thread that delivers the reply.
  auto answer = std::make_shared<std::promise<json>>();
  client.call(method, args, [answer](const json& reply) { answer->set_value(reply); });
  return answer->get_future().get();
}

// Ends the service this run started, by its process id.
void stopAmbrelle(const std::shared_ptr<IpcClient>& client) {
  // Read while the connection is still up, because it is needed after invalidate.
  const pid_t pid = client->peer().pid;
  client->invalidate();
  ::kill(pid, SIGTERM);
  // Signal 0 delivers nothing and only tests whether the process exists. The loop gives it up to
  // 200 × 5 ms, about a second, to go away, so that the next connect does not meet the service
  // that is ending; after that it goes on regardless.
  for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool socketsAdmitted(benchmark::State& state) {
  if (IpcPeerCheck::admitsTestPeers())
    return true;
  // This only marks the run as skipped. The caller still has to return before it touches a socket,
  // hence the result.
  state.SkipWithError("needs a build configured with -DORV_IPC_TEST_PEERS=ON");
  return false;
}

void BM_FirstCallStartsTheService(benchmark::State& state) {
  if (!socketsAdmitted(state))
    return;
  AmbrelleBenchScene scene;
  // The timed part is the connect, which starts the service, and the first reply. Each round has
  // to end its service, or the next one would measure a connect to a running process.
  for (auto _ : state) {
    auto client = connectAmbrelle();
    if (!client) {
      state.SkipWithError("the service did not start");
      return;
    }
    benchmark::DoNotOptimize(callAmbrelle(*client, "codingWords", {{"pid", 1}}));
    // Ending the service can take up to a second of waiting, which would swamp the measured start.
    state.PauseTiming();
    stopAmbrelle(client);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstCallStartsTheService)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::iterations(10));

void BM_WarmRoundTrip(benchmark::State& state) {
  if (!socketsAdmitted(state))
    return;
  AmbrelleBenchScene scene;
  auto client = connectAmbrelle();
  if (!client) {
    state.SkipWithError("the service did not start");
    return;
  }
  // Argument 0 times focusedField and 1 times observe, with the same arguments and on the same
  // connection.
  const std::string method = state.range(0) ? "observe" : "focusedField";
  for (auto _ : state)
    benchmark::DoNotOptimize(callAmbrelle(*client, method, {{"pid", 1}}));
  stopAmbrelle(client);
}
BENCHMARK(BM_WarmRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A browser whose one Meet page holds 1,500 elements, the leave button last.
struct MeetingFixture {
  ScriptedAccessibility ax;
  ScriptedWorkspace workspace;
  // With several windows only the last one holds "Leave call"; the others end in "Mute", so their
  // pages are full-sized but have no leave button.
  explicit MeetingFixture(int windows = 1) {
    workspace.setRunningApplications(
        {{{"Chrome", "com.google.Chrome", kBrowserPid}, Workspace::ActivationPolicy::regular}});
    std::vector<int> list;
    for (int w = 0; w < windows; ++w) {
      int window = ax.addNode({AccessibilityRole::frame, "Meet", {}, {}});
      ScriptedAccessibility::Node page;
      page.role = AccessibilityRole::documentWeb;
      page.documentAttributes["DocURL"] = "https://meet.google.com/abc-defg-hij";
      int root = ax.addNode(page, window);
      // The count starts at 2 for the frame and the page. A full row is a panel and 99 sections,
      // so 14 rows bring it to 1,402; the fifteenth adds its panel and 96 sections, which makes
      // 1,499. The button then goes into that last row as element 1,500.
      int count = 2, row = 0;
      while (count < 1499) {
        row = ax.addNode({AccessibilityRole::panel, std::nullopt, {}, {}}, root);
        ++count;
        for (int i = 0; i < 99 && count < 1499; ++i, ++count)
          ax.addNode({AccessibilityRole::section, "text", {}, {}}, row);
      }
      // The last element of the walk.
      ax.addNode({AccessibilityRole::pushButton, w + 1 == windows ? "Leave call" : "Mute", {}, {}},
                 row);
      list.push_back(window);
    }
    ax.setApplicationWindows(kBrowserPid, list);
  }
};

void BM_ObserveOver1500Elements(benchmark::State& state) {
  MeetingFixture fixture;
  GoogleAmbrelle detector(fixture.ax, Clock::system(), fixture.workspace);
  for (auto _ : state) {
    // A promise can be set only once, so each observation gets its own. The callback refers to it,
    // and get() keeps it alive until the answer is in.
    std::promise<GoogleAmbrelle::Observation> answer;
    detector.observe(std::nullopt, [&](GoogleAmbrelle::Observation o) { answer.set_value(o); });
    auto found = answer.get_future().get();
    // A search that misses the call would give a time for something else, so it turns the result
    // into an error.
    if (found.kind != GoogleAmbrelle::Observation::Kind::active)
      state.SkipWithError("the call was not found");
  }
}
BENCHMARK(BM_ObserveOver1500Elements)->Unit(benchmark::kMillisecond);

// One connection scans eight large windows again and again; another asks for a browser host.
void BM_BrowserHostDuringScans(benchmark::State& state) {
  MeetingFixture fixture(8);
  SerialQueue main("bench-main");
  // Two service objects stand for the two connections, over the same scripted desktop and main
  // queue.
  auto scanning = AmbrelleService::make(fixture.ax, fixture.workspace, main);
  auto asking = AmbrelleService::make(fixture.ax, fixture.workspace, main);
  std::atomic<bool> stop{false};
  std::atomic<int> scans{0};
  std::promise<void> lastScan;
  // Each answer starts the next scan, so one is under way for the whole timed loop. It is a
  // std::function so that the lambda can name itself. The chain relies on serve answering after it
  // returns; an answer given inside the call would recurse without end.
  std::function<void()> scanAgain = [&] {
    scanning->serve("observe", json::object(), [&](const json&) {
      ++scans;
      if (stop)
        return lastScan.set_value();
      scanAgain();
    });
  };
  scanAgain();
  for (auto _ : state) {
    std::promise<json> answer;
    asking->serve("browserHost", {{"pid", kBrowserPid}},
                  [&](const json& reply) { answer.set_value(reply); });
    benchmark::DoNotOptimize(answer.get_future().get());
  }
  // The scan under way sees the flag when it answers, sets the promise and starts no other. The
  // wait must come before the function returns, because the callbacks use its locals by reference.
  stop = true;
  lastScan.get_future().wait();
  state.counters["scans"] = double(scans.load());
}
BENCHMARK(BM_BrowserHostDuringScans)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// A launch from TarnwickClient::launch to its reply, with the launcher already running: a new
// connection, the checks, the handoff folder with its two files, and the start of the terminal
// (a stand-in that exits at once). Beside it, a launch the launcher refuses on its provider,
// which is the connection and the round trip alone. Needs a build that admits its own programs
// as peers (-DORV_IPC_TEST_PEERS=ON).
#include "app/agents/TarnwickClient.h"
#include "base/Crypto.h"
#include "base/ManualClock.h"
#include "base/StrictJson.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>

namespace {

using namespace orv;
namespace fs = std::filesystem;

const char* const serviceName = ORV_BUNDLE_ID ".Tarnwick";

// A private socket folder, data home and PATH for the whole run.
struct Scene {
  fs::path root;
  Scene() {
    char pattern[] = "/tmp/orv-bench-tarnwick.XXXXXX";
    root = ::mkdtemp(pattern);
    fs::create_directories(root / "run");
    fs::create_directories(root / "bin");
    ::chmod((root / "run").c_str(), 0700);
    std::ofstream(root / "bin/x-terminal-emulator") << "#!/bin/sh\nexit 0\n";
    ::chmod((root / "bin/x-terminal-emulator").c_str(), 0755);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("PATH", ((root / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }
  ~Scene() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Ends the launcher this run started (it would otherwise wait for its idle exit).
void stopLauncher() {
  auto connected = IpcClient::connect({serviceName, "", IpcPeerCheck({})}, [] { return true; }, {});
  if (connected.client)
    ::kill(connected.client->peer().pid, SIGTERM);
}

Scene& scene() {
  static Scene shared;
  return shared;
}

const std::string configuration =
    *encodeJson(AgentCLIConfiguration{"/bin/true", std::nullopt, "", "[\"{request_file}\"]"}).text;
const std::string request =
    *encodeJson(AgentCLIRequest{"Ship the fix", "Standup", std::string(4000, 'w'), "Notes",
                                WallTime(), "UTC"})
         .text;

// Runs one launch to its reply on the calling thread.
bool launchOnce(const TarnwickClient& client, ManualClock& clock, const std::string& providerText) {
  std::promise<bool> done;
  client.call({"launch",
               {{"provider", providerText},
                {"configuration", Crypto::base64(configuration)},
                {"request", Crypto::base64(request)}},
               [](const nlohmann::json& reply) {
                 return reply.contains("path")
                            ? Outcome<std::string>::success("")
                            : Outcome<std::string>::failure(std::runtime_error("refused"));
               }},
              [&](Outcome<std::string> o) { done.set_value(o.ok()); });
  auto future = done.get_future();
  while (future.wait_for(std::chrono::microseconds(50)) != std::future_status::ready)
    clock.runPending();
  return future.get();
}

void run(benchmark::State& state, const std::string& providerText, bool expectPath) {
  if (!IpcPeerCheck::admitsTestPeers()) {
    state.SkipWithError("needs a build configured with -DORV_IPC_TEST_PEERS=ON");
    return;
  }
  scene();
  ManualClock clock;
  TarnwickClient client({serviceName, ORV_TARNWICK}, clock, clock);
  // Warm: the launcher is started by the first call.
  if (launchOnce(client, clock, providerText) != expectPath) {
    state.SkipWithError("the launcher did not answer as expected");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(launchOnce(client, clock, providerText));
}

void BM_LaunchRoundTrip(benchmark::State& state) {
  run(state, "custom", true);
}
BENCHMARK(BM_LaunchRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_RefusedLaunchRoundTrip(benchmark::State& state) {
  run(state, "Custom", false);
}
BENCHMARK(BM_RefusedLaunchRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

// The launcher is started once and stays warm for every benchmark; it is ended before the
// statics it is checked with go away.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  stopLauncher();
  benchmark::Shutdown();
  return 0;
}

// The notes bridge: a "search_notes" call over 5,000 notes of 50 kB each (the handler's whole
// pass, from the source's list to the encoded answer), and one message relayed from the relay
// through the loopback bridge and back ("ping": connection file, connection, owner check of the
// listener, token, handler and reply). And 27 searches through the relay while 64 other clients
// of this user, holding the token, search as fast as they can: how many were found and how long
// each took.
#include "app/agents/AgentNotesConnection.h"
#include "app/agents/tests/BusySearchers.h"
#include "base/SerialQueue.h"
#include "base/StrictJson.h"
#include "services/tarnwick/AgentNotesStdio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace orv;
namespace fs = std::filesystem;
using Json = nlohmann::json;

std::shared_ptr<const std::vector<AgentReadableNote>> manyNotes() {
  auto notes = std::make_shared<std::vector<AgentReadableNote>>();
  std::string paragraph = "We went through the roadmap, the hiring plan and the budget for the "
                          "next quarter; Ana will follow up with the vendors. ";
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    while (text.size() < 50000)
      text += paragraph;
    if (i % 100 == 0)
      text += "Kubernetes migration";
    notes->push_back({i, "Meeting " + std::to_string(i), std::move(text), "2026-01-01T00:00:00Z"});
  }
  return notes;
}

void BM_SearchNotes(benchmark::State& state) {
  auto notes = manyNotes();
  AgentNotesConnection::NotesProvider source = [notes](auto reply) { reply(*notes); };
  Json request = {{"jsonrpc", "2.0"},
                  {"id", 1},
                  {"method", "tools/call"},
                  {"params", {{"name", "search_notes"}, {"arguments", {{"query", "KUBERNETES"}}}}}};
  for (auto _ : state) {
    std::optional<Json> response;
    AgentNotesConnection::handleRequest(request, source,
                                        [&](std::optional<Json> r) { response = std::move(r); });
    benchmark::DoNotOptimize(response);
  }
}
BENCHMARK(BM_SearchNotes)->Unit(benchmark::kMillisecond);

// The bridge's main queue, as the application's: one for the process, never destroyed. The
// bridge's timers outlive a benchmark's bridge (a connection's first-message check fires 5 s
// after it came) and post to it, where they find their bridge gone.
SerialQueue& mainQueue() {
  static auto* queue = new SerialQueue("main");
  return *queue;
}

void BM_RelayRoundTrip(benchmark::State& state) {
  char pattern[] = "/tmp/orv-bench-notes.XXXXXX";
  fs::path root = ::mkdtemp(pattern);
  SettingsStore settings(root / "settings.json");
  SerialQueue& main = mainQueue();
  AgentNotesConnection::Options options;
  options.connectionFile = root / "Agent Connection" / "connection.json";
  options.main = &main;
  auto bridge = std::make_unique<AgentNotesConnection>(settings, options);
  main.post([&] {
    bridge->setOwner(1, [](auto reply) { reply(std::vector<AgentReadableNote>{}); });
    bridge->enable();
  });
  while (!fs::exists(*options.connectionFile))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Json ping = {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}};
  for (auto _ : state) {
    auto response = AgentNotesStdio::relay(ping, options.connectionFile->string());
    if (!response)
      state.SkipWithError("the bridge did not answer");
    benchmark::DoNotOptimize(response);
  }
  main.post([&] { bridge->disable(); });
  main.sync();
  bridge.reset();
  fs::remove_all(root);
}
BENCHMARK(BM_RelayRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_RelayUnderBusyClients(benchmark::State& state) {
  const size_t clients = size_t(state.range(0));
  constexpr int searches = 27;
  char pattern[] = "/tmp/orv-bench-flood.XXXXXX";
  fs::path root = ::mkdtemp(pattern);
  SettingsStore settings(root / "settings.json");
  SerialQueue& main = mainQueue();
  AgentNotesConnection::Options options;
  options.connectionFile = root / "Agent Connection" / "connection.json";
  options.main = &main;
  auto bridge = std::make_unique<AgentNotesConnection>(settings, options);
  // The bridge lives until the queue has run all that was posted (sync below).
  main.post([on = bridge.get()] {
    on->setOwner(1, [](auto reply) {
      reply(std::vector<AgentReadableNote>{{1, "Standup", "a standup", "2026-01-01T00:00:00Z"}});
    });
    on->enable();
  });
  while (!fs::exists(*options.connectionFile))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::stringstream text;
  text << std::ifstream(*options.connectionFile).rdbuf();
  auto connection = parseJson(text.str());
  Json search = {{"jsonrpc", "2.0"},
                 {"id", 1},
                 {"method", "tools/call"},
                 {"params", {{"name", "search_notes"}, {"arguments", {{"query", "Standup"}}}}}};
  int found = 0;
  std::vector<double> ms;
  size_t others = 0;
  for (auto _ : state) {
    test::BusySearchers busy(connection->at("port").get<uint16_t>(),
                             connection->at("token").get<std::string>(), clients);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // every place is taken
    for (int i = 0; i < searches; ++i) {
      const auto start = std::chrono::steady_clock::now();
      auto response = AgentNotesStdio::relay(search, options.connectionFile->string());
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      found += response && response->dump().find("Standup") != std::string::npos;
    }
    others = busy.answered();
  }
  std::sort(ms.begin(), ms.end());
  state.counters["found"] = found;
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  std::fprintf(stderr,
               "  %zu busy clients: %d of %d searches found, p50 %.1f ms, max %.0f ms; the busy "
               "clients' own searches answered: %zu\n",
               clients, found, searches * int(state.iterations()), ms[ms.size() / 2], ms.back(),
               others);
  main.post([on = bridge.get()] { on->disable(); });
  main.sync();
  bridge.reset();
  fs::remove_all(root);
  if (found != searches * int(state.iterations()))
    state.SkipWithError("a search was answered \"unavailable\"");
}
BENCHMARK(BM_RelayUnderBusyClients)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

// The owner check of the listener alone: both socket tables read and parsed.
void BM_ListenerOwnerCheck(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(AgentNotesStdio::listenerBelongsTo(1, ::getuid()));
}
BENCHMARK(BM_ListenerOwnerCheck)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

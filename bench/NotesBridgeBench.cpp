// The notes bridge: a "search_notes" call over 5,000 notes of 50 kB each (the handler's whole
// pass, from the source's list to the encoded answer), and one message relayed from the relay
// through the loopback bridge and back ("ping": connection file, connection, owner check of the
// listener, token, handler and reply).
#include "app/agents/AgentNotesConnection.h"
#include "base/SerialQueue.h"
#include "services/tarnwick/AgentNotesStdio.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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

void BM_RelayRoundTrip(benchmark::State& state) {
  char pattern[] = "/tmp/orv-bench-notes.XXXXXX";
  fs::path root = ::mkdtemp(pattern);
  SettingsStore settings(root / "settings.json");
  SerialQueue main("main");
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

// The owner check of the listener alone: both socket tables read and parsed.
void BM_ListenerOwnerCheck(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(AgentNotesStdio::listenerBelongsTo(1, ::getuid()));
}
BENCHMARK(BM_ListenerOwnerCheck)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

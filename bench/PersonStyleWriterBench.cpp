// The person style writer's own time against an instant model server: learning the habits,
// choosing the examples, making and budgeting the pairs, the instructions and prompt, cleaning
// the reply, the output checks and the assembly, without the time the model call and the
// availability probe spend on the wire. Styles of 50 and of 1,500 samples (the store's cap).
#include "app/dictation/styler/FoundationModelStyler.h"
#include "app/styles/PersonStyleWriter.h"
#include "base/WorkerPool.h"
#include "bench/BenchOnce.h"
#include "bench/TimedStyleModel.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>

using namespace orv;
using namespace orv::OnDeviceStyler;
using Steady = std::chrono::steady_clock;

namespace {

using bench::TimedModel;

// A message of varied shape: a greeting, lines with emoji, pauses and "&", a sign-off; every
// seventh one a long paragraph of up to 1,500 characters.
std::string sample(int i) {
  std::string text = i % 3 ? "Hey Jo!\n" : "Morning!\n";
  const int lines = 1 + i % 5;
  for (int l = 0; l < lines; ++l)
    text += "Note " + std::to_string(l) + " on job " + std::to_string(i) +
            (l % 2 ? " & the van is sorted 👍\n" : " then... we go again 😂\n");
  if (i % 7 == 0)
    while (text.size() < 1400)
      text += "A longer paragraph about the site visit, the quote and the schedule. ";
  text += i % 4 ? "\nCheers\nSam" : "\nThanks";
  return text;
}

PersonStyle fullStyle(int samples) {
  PersonStyle style{"6F9619FF-8B86-D011-B42D-00C04FC964FF", "Sam Hill", {}, {}};
  WallTime date = wallTimeFromSeconds(1'700'000'000);
  for (int i = 0; i < samples; ++i) {
    style.samples.push_back({sample(i), PersonStyle::Sample::Source::export_, date});
    date += std::chrono::seconds(60);
  }
  return style;
}

const std::string body =
    "can you pick up the van keys from the office tomorrow morning before nine because the "
    "plumber needs to get into the flat on Harbour Street and I will be stuck at the depot until "
    "lunch with the new tiles and the grout";

void BM_WritePersonStyle(benchmark::State& state) {
  const PersonStyle style = fullStyle(static_cast<int>(state.range(0)));
  test::RecordingServer server;
  server.script([](const test::RecordingServer::Recorded& r) {
    return r.target == "/v1/models"
               ? test::RecordingServer::modelList({"tiny"})
               : test::RecordingServer::chatCompletion(
                     "Can you pick up the van keys from the office tomorrow morning before nine? "
                     "The plumber needs to get into the flat on Harbour Street & I will be stuck "
                     "at the depot until lunch with the new tiles and the grout 👍");
  });
  WorkerPool pool(2);
  HttpSession session;
  const LocalModelParameters parameters{"http://127.0.0.1:" + std::to_string(server.port()),
                                        "tiny"};
  auto client = LocalModelClient::make(session, pool, pool, [parameters] { return parameters; });
  auto model = std::make_shared<TimedModel>(std::make_shared<FoundationModelStyler>(client));
  std::string reason;
  for (auto _ : state) {
    model->waited = {};
    auto done = std::make_shared<std::promise<Draft>>();
    auto finished = done->get_future();
    const auto start = Steady::now();
    rewriteInPersonStyle(
        "um hey Jo " + body, style, "Alex", Clock::system().wallNow(), model,
        [done](Draft d) { done->set_value(std::move(d)); },
        StyleRuntime{Clock::system(), pool, pool});
    const Draft draft = finished.get();
    const auto own = Steady::now() - start - model->waited;
    state.SetIterationTime(std::chrono::duration<double>(own).count());
    reason = draft.reason.value_or("-");
  }
  state.SetLabel(reason);
}
// A fixed count: every rewrite waits for the server on the wire, which the measured time leaves
// out but the run still spends.
BENCHMARK(BM_WritePersonStyle)
    ->Arg(50)
    ->Arg(1500)
    ->ArgName("samples")
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(50))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The styling of a note against an instant model server: the flow's own time (availability,
// sizing, rule passes, prompts, answer clean-up and guard), without the time the model call and
// the availability probe spend on the wire.
#include "app/dictation/styler/FoundationModelStyler.h"
#include "app/dictation/styler/Style.h"
#include "base/WorkerPool.h"
#include "bench/BenchOnce.h"
#include "bench/DictatedNote.h"
#include "bench/TimedStyleModel.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <future>

using namespace orv;
using namespace orv::OnDeviceStyler;
using Steady = std::chrono::steady_clock;

namespace {

using bench::TimedModel;

class InstantCloud final : public CloudRewriter {
public:
  void enhance(const std::string& text, PocketType, const std::optional<NoteSourceContext>&,
               std::function<void(Outcome<std::string>)> done) override {
    done(Outcome<std::string>::success(text));
  }
};

void BM_StyleNote(benchmark::State& state) {
  const int words = static_cast<int>(state.range(0));
  test::RecordingServer server;
  server.script(
      [answer = bench::dictatedNote(words, true)](const test::RecordingServer::Recorded& r) {
        return r.target == "/v1/models" ? test::RecordingServer::modelList({"tiny"})
                                        : test::RecordingServer::chatCompletion(answer);
      });
  WorkerPool pool(2);
  HttpSession session;
  const LocalModelParameters parameters{"http://127.0.0.1:" + std::to_string(server.port()),
                                        "tiny"};
  auto client = LocalModelClient::make(session, pool, pool, [parameters] { return parameters; });
  auto model = std::make_shared<TimedModel>(std::make_shared<FoundationModelStyler>(client));
  Request request{bench::dictatedNote(words, false),
                  "note",
                  std::nullopt,
                  "Ana",
                  {"Kubernetes"},
                  false,
                  {},
                  {}};
  CloudRewrite cloud{std::make_shared<InstantCloud>(), request.text, PocketType::note, {}};
  std::string reason;
  for (auto _ : state) {
    model->waited = {};
    // Shared with the callback: the promise must outlive its own set_value.
    auto done = std::make_shared<std::promise<Outcome<Draft>>>();
    auto finished = done->get_future();
    const auto start = Steady::now();
    style(
        request, model, std::nullopt, cloud,
        [done](Outcome<Draft> d) { done->set_value(std::move(d)); },
        StyleRuntime{Clock::system(), pool, pool});
    const Draft draft = finished.get().get();
    const auto own = Steady::now() - start - model->waited;
    state.SetIterationTime(std::chrono::duration<double>(own).count());
    reason = draft.reason.value_or("model answer");
  }
  state.SetLabel(reason);
}
// 900 words do not fit the model's window (they go to the cloud); 600 words are about the
// longest note that reaches the model. A fixed count: every take waits for the server on the
// wire, which the measured time leaves out but the run still spends.
BENCHMARK(BM_StyleNote)
    ->Arg(900)
    ->Arg(600)
    ->ArgName("words")
    ->UseManualTime()
    ->Iterations(orv::bench::iterations(200))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

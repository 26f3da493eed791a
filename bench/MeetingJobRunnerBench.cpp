// The meeting job runner: Claude Code's event stream read over 50 MB of events in 16 kB
// chunks, and the time from a start to the job running (the repository check with git and the
// hand-over to a worker), with a real repository and the fake agent.
#include "services/tarnwick/MeetingJobRunner.h"
#include "services/tarnwick/MeetingJobRunnerStream.h"
#include "services/tarnwick/tests/FakeClaude.h"

#include "base/TextTrim.h"
#include "bench/BenchOnce.h"
#include "services/tarnwick/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <thread>

namespace {

using namespace orv;
namespace fs = std::filesystem;

// Repeats one assistant line and one tool line until the text reaches size, then adds the result
// event, so the stream ends slightly above size. Whole pairs are added, so no JSON line is ever
// cut short.
std::string eventBytes(size_t size) {
  nlohmann::json assistant = {
      {"type", "assistant"},
      {"message",
       {{"content",
         {{{"type", "text"}, {"text", "Reading the sources\nRunning the build\nAll green"}}}}}}};
  nlohmann::json tool = {{"type", "user"}, {"message", {{"content", std::string(2000, 'o')}}}};
  std::string lines = assistant.dump() + "\n" + tool.dump() + "\n";
  std::string out;
  while (out.size() < size)
    out += lines;
  return out + "{\"type\":\"result\",\"subtype\":\"success\",\"result\":\"Done\"}\n";
}

void BM_StreamFeed(benchmark::State& state) {
  const std::string events = eventBytes(50'000'000);
  for (auto _ : state) {
    // A new stream for each pass, because hasResult from an earlier pass would otherwise satisfy
    // the check below.
    MeetingJobRunnerStream stream(true);
    size_t lines = 0;
    // Chunk borders fall inside lines, so the reader has to join the pieces. substr shortens the
    // last chunk to what is left.
    for (size_t at = 0; at < events.size(); at += 16384)
      lines += stream.feed(std::string_view(events).substr(at, 16384)).size();
    benchmark::DoNotOptimize(lines);
    if (!stream.hasResult)
      state.SkipWithError("no result");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * events.size()));
}
BENCHMARK(BM_StreamFeed)->Unit(benchmark::kMillisecond);

// The identity is passed with -c, ahead of the subcommand, so that a commit works without any git
// configuration on the machine. Waiting for the child matters because the commit needs the
// repository that init makes.
void git(const fs::path& folder, std::vector<std::string> arguments) {
  std::vector<std::string> all = {
      "-C", folder.string(), "-c", "user.name=Bench", "-c", "user.email=bench@example.invalid"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  ChildProcess::start({"/usr/bin/git", all, std::nullopt, std::nullopt,
                       ChildProcess::Stream::nullDevice(), ChildProcess::Stream::nullDevice(),
                       ChildProcess::Stream::nullDevice()})
      ->wait();
}

void BM_StartToRunning(benchmark::State& state) {
  test::TempFolder temp;
  // Resolves symbolic links in the temporary path, so the repository and the Code folder given to
  // the runner share one resolved prefix.
  fs::path base = fs::canonical(temp.path());
  fs::path repo = base / "Code/app";
  fs::create_directories(repo);
  git(repo, {"init", "-q", "-b", "main"});
  // An empty commit is enough to give main a HEAD that resolves.
  git(repo, {"commit", "-q", "--allow-empty", "-m", "Start"});
  test::installFakeClaude(base / "bin");
  test::writeFile(base / "stream", "{\"type\":\"result\",\"result\":\"Done\"}\n", 0644);
  ::setenv("FAKE_CLAUDE_MODE", "stream", 1);
  ::setenv("FAKE_CLAUDE_STREAM", (base / "stream").c_str(), 1);
  MeetingJobRunner runner(base / "Jobs", base / "Code", base / "bin/claude");
  int n = 0;
  for (auto _ : state) {
    // Each start gets its own id (job0, job1, ...), since status is looked up by it.
    std::string id = "job" + std::to_string(n++);
    runner.start({id, "s", "c", repo.string(), std::nullopt, "Task", {"Yes?"}, {}, id});
    // Yields instead of sleeping, so that no sleep interval is added to the measured time.
    while (runner.status(id).status == MeetingAgentJobStatus::queued)
      std::this_thread::yield();
    // The rest of the job runs untimed, and the next start waits until no job is active, so runs
    // do not overlap.
    state.PauseTiming();
    while (MeetingJobRunner::hasActiveJobs())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
  }
  ::unsetenv("FAKE_CLAUDE_MODE");
  ::unsetenv("FAKE_CLAUDE_STREAM");
}
// The count is set here instead of being chosen by the library, as every iteration launches a real
// job.
BENCHMARK(BM_StartToRunning)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::iterations(20));

} // namespace

BENCHMARK_MAIN();

// The repository catalogue over 200 repositories, cold and from its cache, and the parsing of a
// 5 MB calendar event stream.
#include "base/ManualClock.h"
#include "services/tarnwick/ChildProcess.h"
#include "services/tarnwick/MeetingCalendarFetcher.h"
#include "services/tarnwick/MeetingRepoCatalogue.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace orv;
namespace fs = std::filesystem;

namespace {

// A home folder with Code/group<N>/repo<M>: 200 git repositories, each with a README heading.
struct RepoHome {
  fs::path home;
  RepoHome() {
    std::string pattern = (fs::temp_directory_path() / "orv-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern has to be a mutable buffer.
    home = MeetingRepoCatalogue::canonicalPath(::mkdtemp(pattern.data()));
    // The template stays beside Code, outside the folder the benchmarks search, so it does not add
    // a 201st repository.
    fs::path first = home / "template";
    auto git = ChildProcess::start({MeetingRepoCatalogue::gitProgram,
                                    {"init", "-q", first.string()},
                                    std::nullopt,
                                    std::nullopt,
                                    ChildProcess::Stream::nullDevice(),
                                    ChildProcess::Stream::nullDevice(),
                                    ChildProcess::Stream::nullDevice()});
    // The copies below need a finished repository, so git must have exited first. One init and 200
    // copies also spare 200 git processes.
    git->wait();
    for (int i = 0; i < 200; ++i) {
      // Twenty repositories share a group: i = 45 gives Code/group2/repo45.
      fs::path repo =
          home / "Code" / ("group" + std::to_string(i / 20)) / ("repo" + std::to_string(i));
      // Only the group folder is made here; the recursive copy creates the repository folder
      // itself.
      fs::create_directories(repo.parent_path());
      fs::copy(first, repo, fs::copy_options::recursive);
      std::ofstream(repo / "README.md") << "# Project Number " << i << "\n";
    }
  }
  ~RepoHome() {
    // With an error code remove_all reports a failure instead of throwing, which would end the
    // process from a destructor.
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }
};

// Built on the first call and shared by both catalogue benchmarks. Each calls it before its timed
// loop, so the setup is never measured.
RepoHome& repoHome() {
  static RepoHome home;
  return home;
}

void catalogueCold(benchmark::State& state) {
  ManualClock clock;
  MeetingRepoCatalogueRequest request{{(repoHome().home / "Code").string()}};
  for (auto _ : state) {
    state.PauseTiming();
    clock.advanceSeconds(301); // the last result is stale
    state.ResumeTiming();
    auto repos = MeetingRepoCatalogue::catalogue(request, clock, repoHome().home.string());
    if (repos.size() != 200)
      state.SkipWithError("not every repository was found");
  }
}
BENCHMARK(catalogueCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void catalogueCached(benchmark::State& state) {
  ManualClock clock;
  MeetingRepoCatalogueRequest request{{(repoHome().home / "Code").string()}};
  // This untimed call fills the cache. The clock is not advanced afterwards, so the timed calls
  // ask the same question at the same moment.
  MeetingRepoCatalogue::catalogue(request, clock, repoHome().home.string());
  for (auto _ : state)
    benchmark::DoNotOptimize(
        MeetingRepoCatalogue::catalogue(request, clock, repoHome().home.string()));
}
BENCHMARK(catalogueCached)->Unit(benchmark::kMicrosecond);

// About 5 MB of stream: assistant lines, tool uses and results with ten events each.
std::string largeStream() {
  nlohmann::json event = {
      {"id", ""},
      {"summary", "Planning"},
      {"start", {{"dateTime", "2025-01-15T09:00:00Z"}}},
      {"end", {{"dateTime", "2025-01-15T10:00:00Z"}}},
      {"hangoutLink", "https://meet.google.com/abc-defg-hij"},
      {"attendees", {{{"email", "a@example.org"}}, {{"email", "b@example.org"}}}}};
  std::string out;
  // The size is checked before each pair of lines, so the stream ends with a whole pair, slightly
  // past 5,000,000 bytes.
  for (int line = 0; out.size() < 5'000'000; ++line) {
    // Ties the tool use to its result below; both lines of a pair carry it.
    std::string id = "u" + std::to_string(line);
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 10; ++i) {
      event["id"] = "e" + std::to_string(line) + "-" + std::to_string(i);
      items.push_back(event);
    }
    out += nlohmann::json{{"type", "assistant"},
                          {"message",
                           {{"content",
                             {{{"type", "tool_use"},
                               {"id", id},
                               {"name", MeetingCalendarFetcher::calendarTool}}}}}}}
               .dump() +
           "\n";
    // The events are dumped to a string inside the outer JSON, so their quotes are escaped within
    // the line.
    out +=
        nlohmann::json{
            {"type", "user"},
            {"message",
             {{"content",
               {{{"type", "tool_result"},
                 {"tool_use_id", id},
                 {"content",
                  {{{"type", "text"}, {"text", nlohmann::json{{"items", items}}.dump()}}}}}}}}}}
            .dump() +
        "\n";
  }
  return out;
}

void parseStream(benchmark::State& state) {
  // Static because the library may call this function several times while settling the iteration
  // count.
  static const std::string stream = largeStream();
  for (auto _ : state)
    benchmark::DoNotOptimize(MeetingCalendarFetcher::parseStreamOutput(stream));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(parseStream)->Unit(benchmark::kMillisecond);

} // namespace

// Outside the unnamed namespace, since the main it defines must be the program's entry point.
BENCHMARK_MAIN();

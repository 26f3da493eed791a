// Loopback load on a real server: 50 concurrent clients create notes and list them (one list
// to four creates) for 10 s, ten accounts with five clients each.
//
// pacedLoad/<n>: every client sends n requests a second on a fixed schedule, so the load is
// the same however fast the server is; a request's time counts from its scheduled start, so a
// stalled server is charged for the requests that queue behind the stall. This is the latency
// figure. saturatingLoad: every client sends its next request as soon as the last one is
// answered. Its throughput is the server's capacity; its latency is only clients / throughput
// (Little's law), since the queue never empties.
//
// pacedLoadBesideOpenFlood/<n>: the paced load while 16 clients without an account post login
// bodies back to back: half of them the largest body a route without an account takes (64 KB of
// empty objects, the costliest parse it allows), half a 380 KB body just under the 16 MB tree
// cost of one parse. The figure is the signed-in clients' p99 and their failed requests.
//
// All report latency percentiles overall and for creates and lists apart, and fail when a
// confirmed write is missing.
#include "base/Log.h"
#include "bench/BenchOnce.h"
#include "server/ServerRuntime.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int clientCount = 50;
constexpr int accountCount = 10;
const auto runTime = std::chrono::seconds(orv::bench::sized(10, 1));

std::string api(const std::string& p) {
  return std::string(orv::ServerConfig::basePath) + p;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string failureText(const httplib::Result& r) {
  return r ? std::to_string(r->status) : httplib::to_string(r.error());
}

struct ClientResult {
  std::vector<double> createMs, listMs;
  std::set<int64_t> confirmed; // ids the server answered 201 for
  int failures = 0;
};

// One client: requests on a schedule of `rate` a second, or back to back when `rate` is 0.
void runClient(int port, const std::string& token, double rate, Clock::duration phase,
               Clock::time_point end, ClientResult& mine) {
  httplib::Client http("127.0.0.1", port);
  http.set_keep_alive(true);
  http.set_tcp_nodelay(true); // as curl and the application's client do
  http.set_read_timeout(30);
  httplib::Headers auth{{"Authorization", "Bearer " + token}};
  auto period =
      rate > 0
          ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate))
          : Clock::duration::zero();
  auto next = Clock::now() + phase;
  for (int i = 0;; ++i) {
    if (rate > 0)
      std::this_thread::sleep_until(next);
    auto start = rate > 0 ? next : Clock::now();
    if (start >= end)
      break;
    next += period;
    if (i % 5 == 4) {
      auto r = http.Get(api("/api/notes"), auth);
      if (r && r->status == 200) {
        mine.listMs.push_back(msSince(start));
      } else {
        ++mine.failures;
        std::fprintf(stderr, "list failed: %s\n", failureText(r).c_str());
      }
      continue;
    }
    auto r = http.Post(api("/api/notes"), auth,
                       nlohmann::json{{"transcript", "note " + std::to_string(i)}}.dump(),
                       "application/json");
    if (r && r->status == 201) {
      mine.createMs.push_back(msSince(start));
      mine.confirmed.insert(nlohmann::json::parse(r->body)["note"]["id"].get<int64_t>());
    } else {
      ++mine.failures;
      std::fprintf(stderr, "create failed: %s\n", failureText(r).c_str());
    }
  }
}

double percentile(std::vector<double> v, double p) {
  if (v.empty())
    return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void report(benchmark::State& state, const char* name, const std::vector<ClientResult>& results,
            size_t stored, size_t lost) {
  std::vector<double> all, creates, lists;
  int failures = 0;
  size_t confirmed = 0;
  for (const auto& r : results) {
    creates.insert(creates.end(), r.createMs.begin(), r.createMs.end());
    lists.insert(lists.end(), r.listMs.begin(), r.listMs.end());
    failures += r.failures;
    confirmed += r.confirmed.size();
  }
  all = creates;
  all.insert(all.end(), lists.begin(), lists.end());
  double seconds = std::chrono::duration<double>(runTime).count();
  auto put = [&](const std::string& name, const std::vector<double>& ms) {
    state.counters[name + "_per_s"] = static_cast<double>(ms.size()) / seconds;
    state.counters[name + "_p50_ms"] = percentile(ms, 0.50);
    state.counters[name + "_p99_ms"] = percentile(ms, 0.99);
    std::fprintf(stderr, "  %-8s %7.1f/s  p50 %8.2f ms  p99 %8.2f ms  max %8.2f ms\n", name.c_str(),
                 static_cast<double>(ms.size()) / seconds, percentile(ms, 0.50),
                 percentile(ms, 0.99), percentile(ms, 1.0));
  };
  std::fprintf(stderr, "%s:\n", name);
  put("all", all);
  put("create", creates);
  put("list", lists);
  state.counters["failed_requests"] = failures;
  state.counters["lost_writes"] = static_cast<double>(lost);
  std::fprintf(stderr,
               "  confirmed writes %zu, stored %zu (about %zu notes per account at the end), "
               "lost %zu, failed requests %d\n",
               confirmed, stored, stored / accountCount, lost, failures);
}

// A login body of `bytes` of empty objects in an unknown field.
std::string costlyLogin(size_t bytes) {
  std::string body = R"({"email":"flood@example.com","password":"p","extra":[{})";
  while (body.size() + 5 < bytes)
    body += ",{}";
  return body + "]}";
}

// Posts login bodies back to back until `end`; counts what it sent and how it was answered.
void floodOpenRoute(int port, const std::string& body, Clock::time_point end,
                    std::atomic<int>& sent) {
  httplib::Client http("127.0.0.1", port);
  http.set_read_timeout(30);
  while (Clock::now() < end) {
    http.Post(api("/api/auth/login"), body, "application/json");
    ++sent;
  }
}

void runLoad(benchmark::State& state, const char* name, double rate, bool openFlood = false) {
  orv::Log::setSink([](const std::string&) {});
  std::string folderPattern = (std::filesystem::temp_directory_path() / "orv-load-XXXXXX").string();
  if (!mkdtemp(folderPattern.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  std::filesystem::path folder = folderPattern;
  orv::ServerConfig config;
  config.port = 0;
  config.database = folder / "load.sqlite3";
  config.passwordCost = orv::PasswordHasher::minimumCost();
  config.workerThreads = clientCount + 8;
  auto runtime = std::make_unique<orv::ServerRuntime>(config);
  int port = runtime->bind();
  std::thread serving([&] { runtime->run(); });

  // Five clients per account: writers of one account race each other.
  std::vector<std::string> tokens;
  {
    httplib::Client setup("127.0.0.1", port);
    for (int u = 0; u < accountCount; ++u) {
      auto r = setup.Post(api("/api/auth/signup"),
                          nlohmann::json{{"email", "load" + std::to_string(u) + "@example.com"},
                                         {"password", "Passw0rd"},
                                         {"accepted_terms", true}}
                              .dump(),
                          "application/json");
      tokens.push_back(nlohmann::json::parse(r->body)["token"]);
    }
  }

  std::vector<ClientResult> results(clientCount);
  for (auto _ : state) {
    auto end = Clock::now() + runTime;
    std::vector<std::thread> clients;
    std::atomic<int> floodSent{0};
    const std::string largest = costlyLogin(64 * 1024 - 64);
    const std::string nearTreeLimit = costlyLogin(380 * 1024);
    for (int f = 0; f < (openFlood ? 16 : 0); ++f)
      clients.emplace_back(floodOpenRoute, port, std::cref(f % 2 ? nearTreeLimit : largest), end,
                           std::ref(floodSent));
    for (int c = 0; c < clientCount; ++c) {
      // Paced clients start spread over one period rather than all at once.
      auto phase = rate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(c / (rate * clientCount)))
                            : Clock::duration::zero();
      clients.emplace_back(runClient, port, std::cref(tokens[c % tokens.size()]), rate, phase, end,
                           std::ref(results[c]));
    }
    for (auto& t : clients)
      t.join();
    if (openFlood)
      std::fprintf(stderr, "  open-route flood: %d login bodies posted\n", floodSent.load());
  }

  // Every confirmed write must be in its owner's list.
  std::set<int64_t> stored;
  {
    httplib::Client check("127.0.0.1", port);
    for (const auto& token : tokens) {
      auto r = check.Get(api("/api/notes"), httplib::Headers{{"Authorization", "Bearer " + token}});
      if (!r || r->status != 200) {
        std::fprintf(stderr, "listing failed: %s\n", failureText(r).c_str());
        continue;
      }
      auto listed = nlohmann::json::parse(r->body);
      for (const auto& n : listed["notes"])
        stored.insert(n["id"].get<int64_t>());
    }
  }
  size_t lost = 0;
  for (const auto& r : results)
    for (int64_t id : r.confirmed)
      lost += stored.count(id) == 0;
  report(state, name, results, stored.size(), lost);
  // A request that failed on the client side may still have been stored; a confirmed write
  // that is not stored is lost.
  if (lost > 0)
    state.SkipWithError("a confirmed write is missing");

  runtime->stop();
  serving.join();
  runtime.reset();
  std::filesystem::remove_all(folder);
  orv::Log::setSink({});
}

void pacedLoad(benchmark::State& state) {
  double rate = static_cast<double>(state.range(0));
  std::string name = "paced, " + std::to_string(state.range(0)) + " requests/s per client";
  runLoad(state, name.c_str(), rate);
}

void pacedLoadBesideOpenFlood(benchmark::State& state) {
  double rate = static_cast<double>(state.range(0));
  std::string name = "paced, " + std::to_string(state.range(0)) +
                     " requests/s per client, beside 16 clients posting login bodies";
  runLoad(state, name.c_str(), rate, true);
}

void saturatingLoad(benchmark::State& state) {
  runLoad(state, "saturating, requests back to back", 0);
}

// 10 a second per client makes 500 requests a second, 20 makes 1,000.
BENCHMARK(pacedLoad)->Arg(10)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(saturatingLoad)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(pacedLoadBesideOpenFlood)
    ->Arg(20)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

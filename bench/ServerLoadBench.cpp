// Loopback load on a real server: 50 concurrent clients create and list notes for 10 s.
// Reports throughput and latency percentiles, and fails when a confirmed write is missing.
#include "base/Log.h"
#include "server/ServerRuntime.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int clientCount = 50;
constexpr auto runTime = std::chrono::seconds(10);

std::string api(const std::string& p) {
  return std::string(orv::ServerConfig::basePath) + p;
}

struct ClientResult {
  std::vector<double> createMs, listMs;
  std::set<int64_t> confirmed; // ids the server answered 201 for
  int failures = 0;
};

void loadServer(benchmark::State& state) {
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

  // Ten accounts, five clients each: writers of one account race each other.
  std::vector<std::string> tokens;
  {
    httplib::Client setup("127.0.0.1", port);
    for (int u = 0; u < 10; ++u) {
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
    for (int c = 0; c < clientCount; ++c)
      clients.emplace_back([&, c] {
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(true);
        http.set_read_timeout(30);
        httplib::Headers auth{{"Authorization", "Bearer " + tokens[c % tokens.size()]}};
        auto& mine = results[c];
        for (int i = 0; Clock::now() < end; ++i) {
          auto t0 = Clock::now();
          auto r = http.Post(api("/api/notes"), auth,
                             nlohmann::json{{"transcript", "note " + std::to_string(i)}}.dump(),
                             "application/json");
          auto t1 = Clock::now();
          if (r && r->status == 201) {
            mine.confirmed.insert(nlohmann::json::parse(r->body)["note"]["id"].get<int64_t>());
            mine.createMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
          } else {
            ++mine.failures;
            std::fprintf(stderr, "create failed: %s\n",
                         r ? std::to_string(r->status).c_str()
                           : httplib::to_string(r.error()).c_str());
          }
          if (i % 4 == 3) { // list every fourth round
            auto l0 = Clock::now();
            auto l = http.Get(api("/api/notes"), auth);
            auto l1 = Clock::now();
            if (l && l->status == 200) {
              mine.listMs.push_back(std::chrono::duration<double, std::milli>(l1 - l0).count());
            } else {
              ++mine.failures;
              std::fprintf(stderr, "list failed: %s\n",
                           l ? std::to_string(l->status).c_str()
                             : httplib::to_string(l.error()).c_str());
            }
          }
        }
      });
    for (auto& t : clients)
      t.join();
  }

  // Every confirmed write must be in its owner's list.
  std::set<int64_t> confirmed, stored;
  int failures = 0;
  std::vector<double> all, creates;
  for (auto& r : results) {
    confirmed.insert(r.confirmed.begin(), r.confirmed.end());
    failures += r.failures;
    creates.insert(creates.end(), r.createMs.begin(), r.createMs.end());
    all.insert(all.end(), r.createMs.begin(), r.createMs.end());
    all.insert(all.end(), r.listMs.begin(), r.listMs.end());
  }
  {
    httplib::Client check("127.0.0.1", port);
    for (const auto& token : tokens) {
      auto r = check.Get(api("/api/notes"), httplib::Headers{{"Authorization", "Bearer " + token}});
      if (!r || r->status != 200) {
        std::fprintf(stderr, "listing failed: %s\n",
                     r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
        continue;
      }
      auto listed = nlohmann::json::parse(r->body);
      for (const auto& n : listed["notes"])
        stored.insert(n["id"].get<int64_t>());
    }
  }
  size_t lost = 0;
  for (int64_t id : confirmed)
    lost += stored.count(id) == 0;

  auto percentile = [](std::vector<double> v, double p) {
    if (v.empty())
      return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
  };
  double seconds = std::chrono::duration<double>(runTime).count();
  state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
  state.counters["creates_per_s"] = static_cast<double>(creates.size()) / seconds;
  state.counters["p50_ms"] = percentile(all, 0.50);
  state.counters["p99_ms"] = percentile(all, 0.99);
  state.counters["create_p99_ms"] = percentile(creates, 0.99);
  state.counters["failed_requests"] = failures;
  state.counters["lost_writes"] = static_cast<double>(lost);
  std::fprintf(stderr,
               "requests %zu, confirmed writes %zu, stored %zu, lost %zu, failed requests %d\n",
               all.size(), confirmed.size(), stored.size(), lost, failures);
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

BENCHMARK(loadServer)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

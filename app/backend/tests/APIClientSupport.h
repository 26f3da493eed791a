/*
 * Gives the client tests a fixture in which a real APIClient talks over loopback to a server that
 * records what it receives. SetUp stores a token before it builds the client, and the helpers turn
 * asynchronous completions into values that a test can check in order. Requests seen by willSend
 * and captured log lines may arrive from other threads, so both lists share one mutex. errorOf
 * then unpacks the typed error of a finished call.
 */
#pragma once

#include "platform/http/testing/RecordingServer.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "base/Log.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace orv::test {

// A client against a recording server on 127.0.0.1, with an in-memory secret store holding a
// token, a real worker pool and a real main queue.
class BackendTest : public ::testing::Test {
protected:
  static constexpr const char* token = "tok-123";

  void SetUp() override {
    keychain.save(token, KeychainManager::tokenKey);
    client = makeClient(server.base());
  }
  // The sink set by captureLog holds this fixture, so it is replaced before the fixture goes away.
  void TearDown() override { Log::setSink({}); }

  std::unique_ptr<APIClient> makeClient(const std::string& base, std::string caFile = {}) {
    APIClient::Configuration c;
    c.baseURL = base;
    c.session.caFile = std::move(caFile);
    c.willSend = [this](const HttpRequest& r) {
      std::lock_guard lock(mutex);
      sent.push_back(r);
    };
    return std::make_unique<APIClient>(c, keychain, pool, main);
  }

  template <class T, class Start> Outcome<T> await(Start start) {
    // The completion shares ownership of the promise, so one that arrives after the 20 seconds
    // still has a valid promise to set.
    auto promise = std::make_shared<std::promise<Outcome<T>>>();
    auto future = promise->get_future();
    start([promise](Outcome<T> r) { promise->set_value(std::move(r)); });
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "call never completed";
      return Outcome<T>::failure(std::make_exception_ptr(std::runtime_error("hung")));
    }
    return future.get();
  }

  // Runs `f` on the main queue and waits for its result.
  template <class F> auto onMain(F f) -> decltype(f()) {
    std::packaged_task<decltype(f())()> task(std::move(f));
    auto result = task.get_future();
    main.post([&task] { task(); });
    return result.get();
  }
  // Waits (bounded, real time) for `done`, asked on the main queue.
  bool until(const std::function<bool()>& done, double limit = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (std::chrono::steady_clock::now() < end) {
      if (onMain(done))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more after the deadline, so even a limit of 0 checks the condition once.
    return onMain(done);
  }

  // The idempotency keys of the POST requests the recording server got, in order.
  std::vector<std::string> keysSent() {
    std::vector<std::string> keys;
    for (const auto& r : server.requests())
      if (r.method == "POST")
        keys.push_back(r.header("idempotency-key"));
    return keys;
  }

  std::vector<HttpRequest> sentRequests() {
    std::lock_guard lock(mutex);
    return sent;
  }

  void captureLog() {
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(mutex);
      logLines.push_back(line);
    });
  }
  std::vector<std::string> takeLog() {
    std::lock_guard lock(mutex);
    return std::exchange(logLines, {});
  }

  RecordingServer server;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  SerialQueue main{"main"};
  // Declared after the server, keychain and both executors, so it is destroyed before them.
  std::unique_ptr<APIClient> client;
  std::mutex mutex;
  std::vector<HttpRequest> sent;
  std::vector<std::string> logLines;
};

// The pointer refers to a per-thread slot, one for each pair of E and T, and holds only until the
// next such call on this thread; null means success or an error of another type.
template <class E, class T> const E* errorOf(const Outcome<T>& r) {
  static thread_local std::optional<E> held;
  held.reset();
  if (r.ok())
    return nullptr;
  try {
    std::rethrow_exception(r.error());
  } catch (const E& e) {
    held = e;
  } catch (...) {
  }
  return held ? &*held : nullptr;
}

} // namespace orv::test

#pragma once

#include "base/ManualClock.h"
#include "base/Outcome.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <stdexcept>

namespace orv::test {

// A local model client over a scripted model server on 127.0.0.1 that lists "tiny".
class LocalModelServerTest : public ::testing::Test {
protected:
  using Json = nlohmann::ordered_json;

  // Chat requests get `chat`; the models listing says "tiny".
  void answer(RecordingServer::Reply chat) {
    server.script([chat](const RecordingServer::Recorded& r) {
      return r.target == "/v1/models" ? RecordingServer::modelList({"tiny"}) : chat;
    });
  }
  // The outcome `start` hands its callback, or a failure after 10 s.
  template <class T, class Start> static Outcome<T> await(Start start) {
    auto promise = std::make_shared<std::promise<Outcome<T>>>();
    auto future = promise->get_future();
    start([promise](Outcome<T> o) { promise->set_value(std::move(o)); });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return Outcome<T>::failure(std::runtime_error("no answer in time"));
    return future.get();
  }
  // The body of the last chat request.
  Json lastChat() const {
    auto all = server.requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->target == "/v1/chat/completions")
        return Json::parse(it->body);
    return {};
  }

  RecordingServer server;
  ManualClock clock;
  WorkerPool pool{2};
  HttpSession session;
  LocalModelParameters parameters{"http://127.0.0.1:" + std::to_string(server.port()), "tiny"};
  std::shared_ptr<LocalModelClient> model =
      LocalModelClient::make(session, clock, pool, [this] { return parameters; });
};

} // namespace orv::test

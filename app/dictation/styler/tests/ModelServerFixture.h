#pragma once

#include "app/dictation/styler/FoundationModelStyler.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv::test {

// The style model over a scripted model server on 127.0.0.1: the server lists "tiny" and answers
// chat completions with `answer` (a reply of the test's choosing when `chat` is set). The probe's
// timer and the budget run on a manual clock; answers are delivered on a real worker pool.
class ModelServerFixture : public ::testing::Test {
protected:
  using Reply = RecordingServer::Reply;

  ModelServerFixture() { serve(); }

  void serve(std::function<Reply(const RecordingServer::Recorded&)> chat = {},
             Reply listing = RecordingServer::modelList({"tiny"})) {
    server.script([listing, chat](const RecordingServer::Recorded& r) {
      if (r.target == "/v1/models")
        return listing;
      return chat ? chat(r) : RecordingServer::chatCompletion("Fine.");
    });
  }
  void answerWith(const std::string& content, bool stall = false) {
    Reply reply = RecordingServer::chatCompletion(content);
    reply.stall = stall;
    serve([reply](const auto&) { return reply; });
  }
  void answerWith(Reply reply) {
    serve([reply](const auto&) { return reply; });
  }

  std::vector<RecordingServer::Recorded> chats() const {
    std::vector<RecordingServer::Recorded> out;
    for (auto& r : server.requests())
      if (r.target == "/v1/chat/completions")
        out.push_back(r);
    return out;
  }
  std::size_t probes() const { return server.requests().size() - chats().size(); }
  // Waits (real time, bounded) for the n-th chat request.
  bool waitForChats(std::size_t n) {
    for (int i = 0; i < 1000; ++i) {
      if (chats().size() >= n)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  template <class T> static T awaited(std::future<T>& future) {
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      throw std::runtime_error("no answer in time");
    return future.get();
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(server.port()); }

  RecordingServer server;
  ManualClock clock;
  WorkerPool pool{2};
  HttpSession session;
  LocalModelParameters parameters{address(), "tiny"};
  std::shared_ptr<LocalModelClient> client =
      LocalModelClient::make(session, clock, pool, [this] { return parameters; });
  std::shared_ptr<FoundationModelStyler> model = std::make_shared<FoundationModelStyler>(client);
};

} // namespace orv::test

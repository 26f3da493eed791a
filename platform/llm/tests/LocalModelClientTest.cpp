/*
 * Runs the client against a scripted HTTP server on this machine, with a hand-moved clock for the
 * probe's deadline and a real worker pool for the callbacks. Tests set `parameters` and the
 * server's script, call through ask or complete, and then compare the answer with the requests the
 * server recorded. The address rules are checked apart, without a server.
 */
#include "platform/llm/LocalModelClient.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

using namespace orv;
using orv::test::RecordingServer;
using Reply = RecordingServer::Reply;
using Json = nlohmann::json;

namespace {

// Bounds the wait to ten seconds, so that a callback that never comes fails the test instead of
// hanging it. get() uses up the future, so each one can be awaited once.
template <class T> T awaited(std::future<T>& future) {
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    throw std::runtime_error("no answer in time");
  return future.get();
}

// Member order matters here: `parameters` calls address(), which needs `server` built, and
// `client` refers to session, clock and pool, so it is declared last and released first.
class LocalModelClientTest : public ::testing::Test {
protected:
  // The sink is set through a static call, so one left in place would carry on into later tests
  // with references to a finished test's locals.
  void TearDown() override { Log::setSink({}); }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(server.port()); }

  // Scripts the model server: the listing, and chat completions from `chat`.
  void serve(Reply listing, std::function<Reply(const RecordingServer::Recorded&)> chat = {}) {
    server.script([listing, chat](const RecordingServer::Recorded& r) {
      if (r.target == "/v1/models")
        return listing;
      return chat ? chat(r) : RecordingServer::chatCompletion("fine");
    });
  }

  std::future<std::optional<std::string>> ask(bool beginTake = false) {
    // std::function needs a copyable callable and std::promise can only be moved, so the callback
    // shares it through a pointer.
    auto promise = std::make_shared<std::promise<std::optional<std::string>>>();
    auto done = [promise](std::optional<std::string> r) { promise->set_value(r); };
    if (beginTake)
      client->beginTake(done);
    else
      client->unavailableReason(done);
    return promise->get_future();
  }

  // Blocks until the answer is there, so a script may refer to the caller's locals while the call
  // runs.
  Outcome<std::string> complete(ChatRequest request, Cancellable cancel = {}) {
    auto promise = std::make_shared<std::promise<Outcome<std::string>>>();
    auto future = promise->get_future();
    client->complete(std::move(request), cancel,
                     [promise](Outcome<std::string> o) { promise->set_value(o); });
    return awaited(future);
  }

  // Counts over the whole life of the server; a test that probes repeatedly has to compare with an
  // earlier count.
  std::size_t probes() const {
    std::size_t n = 0;
    for (const auto& r : server.requests())
      n += r.target == "/v1/models";
    return n;
  }

  RecordingServer server;
  ManualClock clock; // the probe's timer
  WorkerPool pool{2};
  HttpSession session;
  LocalModelParameters parameters{address(), "tiny"};
  // The lambda reads `parameters` at each probe and call, so a test can change the address or
  // model without making a new client.
  std::shared_ptr<LocalModelClient> client =
      LocalModelClient::make(session, clock, pool, [this] { return parameters; });
};

// get() throws the stored failure. A success, or another kind of exception, ends the test with an
// error instead of passing for some code.
LocalModelError::Code codeOf(const Outcome<std::string>& o) {
  try {
    o.get();
  } catch (const LocalModelError& e) {
    return e.code;
  }
  throw std::runtime_error("not a model error");
}

} // namespace

// Covers both what is added and what is refused: trailing slashes go, "/v1" is added once, and the
// host's case stays as typed. A host that merely begins like a loopback address is refused, as is
// an address without a scheme.
TEST(LocalModelAddress, OnlyThisMachinesAddressesAreUsed) {
  struct Case {
    std::string address;
    std::optional<std::string> base;
  } cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/v1"},
      {"http://localhost:11434/v1/", "http://localhost:11434/v1"},
      {"http://LOCALHOST:11434", "http://LOCALHOST:11434/v1"},
      {"http://[::1]:9000/api", "http://[::1]:9000/api/v1"},
      {"http://127.1.2.3", "http://127.1.2.3/v1"},
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443/v1"},
      {"http://192.168.1.5:8080", std::nullopt},
      {"http://example.com", std::nullopt},
      {"http://127.0.0.1.evil.com:80", std::nullopt},
      {"http://user@10.0.0.1:80", std::nullopt},
      {"ftp://127.0.0.1", std::nullopt},
      {"127.0.0.1:8080", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LocalModelClient::apiBase(c.address), c.base) << c.address;
}

// Each row gives the settings, the server's reply, the expected word (nullopt means available) and
// how many listing requests must arrive. Refused addresses expect 0, since no request may be sent;
// "nothing listening" also expects 0, as its port is not this server's.
TEST_F(LocalModelClientTest, AvailabilityWords) {
  const Reply listing = RecordingServer::modelList({"other", "tiny"});
  struct Case {
    std::string label;
    std::string address, model;
    Reply reply;
    std::optional<std::string> want;
    std::size_t probes;
  } cases[] = {
      {"no address", "", "tiny", listing, "not-enabled", 0},
      {"not this machine", "http://192.168.1.5:8080", "tiny", listing, "not-enabled", 0},
      {"listed", address(), "tiny", listing, std::nullopt, 1},
      {"listed under its tag", address(), "other:latest", listing, "not-ready", 1},
      {"listed without its tag", address(), "other", RecordingServer::modelList({"other:latest"}),
       std::nullopt, 1},
      {"any model when none is named", address(), "", listing, std::nullopt, 1},
      {"model missing", address(), "huge", listing, "not-ready", 1},
      {"nothing listed", address(), "", RecordingServer::modelList({}), "not-ready", 1},
      {"loading", address(), "tiny",
       Reply{503, R"({"error":{"code":503,"message":"Loading model"}})"}, "not-ready", 1},
      {"server error", address(), "tiny", Reply{500, "{}"}, "unknown", 1},
      {"not a listing", address(), "tiny", Reply{200, R"({"data":[{"name":"tiny"}]})"}, "unknown",
       1},
      {"nothing listening", "http://127.0.0.1:1", "tiny", listing, "not-ready", 0},
  };
  for (const auto& c : cases) {
    // The server's record grows from row to row, so only the difference belongs to this one.
    const std::size_t before = probes();
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    parameters.address = c.address;
    parameters.model = c.model;
    serve(c.reply);
    // Starting a take makes a new probe for each row, so no row reads the answer of the one
    // before.
    auto answer = ask(true);
    EXPECT_EQ(awaited(answer), c.want) << c.label;
    EXPECT_EQ(probes() - before, c.probes) << c.label;
    // Only a refused address is logged; an empty one gives the same "not-enabled" without a line.
    EXPECT_EQ(!logged.empty(), c.label == "not this machine") << c.label;
  }
}

TEST_F(LocalModelClientTest, ASilentServerIsNotReadyAfterTheProbeTime) {
  // The last argument makes the server hold its reply back, so the answer can come only from the
  // deadline.
  serve(Reply{200, "{}", "application/json", true});
  auto answer = ask(true);
  ASSERT_TRUE(server.waitFor(1));
  // The probe time is 0.25 s: at 0.24 s no answer may be there yet, and the further 0.01 s reaches
  // the limit. The 50 ms wait is real time, giving a premature callback the chance to show up.
  clock.advanceSeconds(0.24);
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  clock.advanceSeconds(0.01);
  EXPECT_EQ(awaited(answer), "not-ready");
}

TEST_F(LocalModelClientTest, OneProbePerTake) {
  serve(RecordingServer::modelList({"tiny"}));
  auto started = ask(true); // the take starts
  // Whether this read comes before or after the listing's reply, it joins the same probe, which is
  // why the count below stays at 1.
  auto read = ask();        // the flow reads the take's answer
  EXPECT_EQ(awaited(started), std::nullopt);
  EXPECT_EQ(awaited(read), std::nullopt);
  EXPECT_EQ(probes(), 1u);
  auto next = ask(); // a take without a start of its own probes once more
  EXPECT_EQ(awaited(next), std::nullopt);
  EXPECT_EQ(probes(), 2u);
}

TEST_F(LocalModelClientTest, ChatCompletionsCarryTheRequestAndGiveTheAnswer) {
  serve(RecordingServer::modelList({"tiny"}));
  // The model is left empty so that the body must carry "tiny" from the parameters.
  ChatRequest request{"", "Rules.", "Hello", 120, std::nullopt};
  EXPECT_EQ(complete(request).get(), "fine");
  // "b" stands before "a" on purpose: a writer that sorts keys would swap them. The order is
  // checked on the raw body, since nlohmann::json sorts the keys it parses.
  request.schema = ChatRequest::Schema{"Shape", {{"type", "object"}, {"b", 1}, {"a", 2}}};
  EXPECT_EQ(complete(request).get(), "fine");

  auto seen = server.requests();
  // Exactly two requests, because complete does not probe the listing first.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/v1/chat/completions");
  const Json plain = Json::parse(seen[0].body);
  EXPECT_EQ(plain["model"], "tiny");
  EXPECT_EQ(plain["temperature"], 0);
  EXPECT_EQ(plain["max_tokens"], 120);
  EXPECT_EQ(plain["messages"], Json::parse(R"([{"role":"system","content":"Rules."},
                                               {"role":"user","content":"Hello"}])"));
  EXPECT_FALSE(plain.contains("response_format"));
  const Json guided = Json::parse(seen[1].body);
  EXPECT_EQ(guided["response_format"]["type"], "json_schema");
  EXPECT_EQ(guided["response_format"]["json_schema"]["name"], "Shape");
  // Keys keep their order on the wire.
  EXPECT_NE(seen[1].body.find(R"({"type":"object","b":1,"a":2})"), std::string::npos);
}

// The rows cover replies of the server, and the calls after the loop cover failures that need no
// reply. A code that is a number must not hide the word in `type`, and a redirect must surface as
// serverError instead of being followed.
TEST_F(LocalModelClientTest, FailuresAreTheLayersOwn) {
  using C = LocalModelError::Code;
  struct Case {
    std::string label;
    Reply reply;
    C want;
  } cases[] = {
      {"llama.cpp context overflow",
       {400, R"({"error":{"code":400,"type":"exceed_context_size_error","message":"too big"}})"},
       C::contextWindowExceeded},
      {"OpenAI context overflow",
       {400, R"({"error":{"code":"context_length_exceeded","type":"invalid_request_error"}})"},
       C::contextWindowExceeded},
      {"another bad request",
       {400, R"({"error":{"code":400,"type":"invalid_request_error"}})"},
       C::serverError},
      {"server error", {500, "oops"}, C::serverError},
      {"redirect", {302, ""}, C::serverError},
      {"no choices", {200, R"({"choices":[]})"}, C::malformedReply},
      {"no text", {200, R"({"choices":[{"message":{"content":null}}]})"}, C::malformedReply},
      {"not JSON", {200, "<html>"}, C::malformedReply},
  };
  for (const auto& c : cases) {
    serve(RecordingServer::modelList({"tiny"}), [&](const auto&) { return c.reply; });
    EXPECT_EQ(codeOf(complete({"", "Rules.", "Hi", 10, std::nullopt})), c.want) << c.label;
  }
  // None of the last three calls gets a reply from the scripted server. This one needs the usable
  // address still set, because complete checks the address before the text and would otherwise
  // report notConfigured.
  EXPECT_EQ(codeOf(complete({"", "Rules.", "\xff\xfe", 10, std::nullopt})), C::unencodableText);
  parameters.address = "http://10.1.1.1:8080";
  EXPECT_EQ(codeOf(complete({"", "Rules.", "Hi", 10, std::nullopt})), C::notConfigured);
  parameters.address = "http://127.0.0.1:1";
  EXPECT_EQ(codeOf(complete({"", "Rules.", "Hi", 10, std::nullopt})), C::unreachable);
}

TEST_F(LocalModelClientTest, CancellingEndsTheTransferAtOnce) {
  serve(RecordingServer::modelList({"tiny"}), [](const auto&) {
    return Reply{200, "{}", "application/json", true};
  });
  Cancellable cancel;
  auto promise = std::make_shared<std::promise<Outcome<std::string>>>();
  auto future = promise->get_future();
  client->complete({"", "Rules.", "Hi", 10, std::nullopt}, cancel,
                   [promise](Outcome<std::string> o) { promise->set_value(o); });
  // Cancels only once the request has reached the server, so that a transfer in progress is ended
  // and not one that has yet to start.
  ASSERT_TRUE(server.waitFor(1));
  cancel.cancel();
  // The server still holds its reply; the call ends without it.
  EXPECT_EQ(codeOf(awaited(future)), LocalModelError::Code::cancelled);
}

/*
 * Checks the model client alone and then the whole server with that client inside it, using model
 * servers scripted on loopback. The first tests call the client directly: which URLs it takes,
 * what it sends, and when it reports no answer. The later tests queue model replies, post to the
 * server's API as a signed-up user, and compare both the response and the request the model
 * received. Replies are used up in the order queued, so each test must queue them before its calls
 * and make the calls in the same order.
 */
#include "platform/http/testing/RecordingServer.h"
#include "server/OpenAICompatibleModel.h"
#include "server/tests/ServerFixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

using nlohmann::json;

// A row's URL either yields host, port and path or is refused as a whole. The last row begins with
// a loopback address but is really a longer host name, so a mere prefix check would let it
// through.
TEST(OpenAICompatibleModelTest, AcceptsOnlyPlainHttpOnLoopback) {
  struct Case {
    std::string url;
    bool ok;
    // Without the brackets of an IPv6 literal: "[::1]" becomes "::1".
    std::string host;
    int port;
    // The base path with the endpoint added. A base ending in "/v1" is not given a second one,
    // while "/api/" becomes "/api/v1/chat/completions" without a double slash.
    std::string path;
  } cases[] = {
      {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, "/v1/chat/completions"},
      {"http://localhost:11434/v1", true, "localhost", 11434, "/v1/chat/completions"},
      {"http://[::1]:9000/api/", true, "::1", 9000, "/api/v1/chat/completions"},
      {"http://127.1.2.3", true, "127.1.2.3", 80, "/v1/chat/completions"},
      {"https://127.0.0.1:8080", false, "", 0, ""},
      {"http://192.168.1.5:8080", false, "", 0, ""},
      {"http://example.com", false, "", 0, ""},
      {"http://127.0.0.1:notaport", false, "", 0, ""},
      {"http://127.0.0.1.evil.com:80", false, "", 0, ""},
  };
  for (const auto& c : cases) {
    auto e = OpenAICompatibleModel::endpointFor(c.url);
    // ASSERT rather than EXPECT, since a row wrongly accepted or refused makes the field checks
    // below meaningless.
    ASSERT_EQ(e.has_value(), c.ok) << c.url;
    if (!e)
      continue;
    EXPECT_EQ(e->host, c.host) << c.url;
    EXPECT_EQ(e->port, c.port) << c.url;
    EXPECT_EQ(e->path, c.path) << c.url;
  }
}

// A model server that answers one call with a 200 head and then `body`, `pause` between
// pieces of `piece` bytes.
class RawModelServer {
public:
  // Binds and listens before the thread starts, so a client may connect as soon as the constructor
  // returns; the connection waits in the backlog until accept takes it.
  RawModelServer(std::string body, size_t piece, std::chrono::milliseconds pause)
      : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // Zeroed, so the port is 0 and the system picks a free one; getsockname below reads back
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, body = std::move(body), piece, pause] {
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0)
        return;
      char request[65536];
      // The request is read once and ignored, because the answer does not depend on it.
      [[maybe_unused]] ssize_t got = ::recv(fd, request, sizeof request, 0);
      // The length covers the whole body, so a client that has received less knows that more is
      // due.
      std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n";
      ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
      for (size_t at = 0; at < body.size() && !stopping_; at += piece) {
        // The last piece may be shorter than the rest. MSG_NOSIGNAL turns a client that has hung
        // up into a failed send, which ends the loop, instead of a SIGPIPE that would kill the
        // test process.
        if (::send(fd, body.data() + at, std::min(piece, body.size() - at), MSG_NOSIGNAL) <= 0)
          break;
        std::this_thread::sleep_for(pause);
      }
      ::close(fd);
    });
  }
  // The order matters: the flag ends a slow send loop, the shutdown wakes a thread still waiting
  // in accept, and the listener is closed after the join so that the thread never uses a closed
  // descriptor.
  ~RawModelServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
  int listener_;
  int port_ = 0;
  // Atomic because the destructor sets it while the thread reads it between pieces.
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

TEST(OpenAICompatibleModelTest, AnAnswerTooLargeOrTooSlowIsNoAnswer) {
  // The content alone is 10 MiB (10 << 20 bytes), sent without pauses, so size and not slowness is
  // what this half tests.
  std::string huge =
      json{{"choices", {{{"message", {{"content", std::string(10 << 20, 'a')}}}}}}}.dump();
  RawModelServer large(huge, 1 << 20, std::chrono::milliseconds(0));
  EXPECT_EQ(OpenAICompatibleModel(large.url(), "m", 20).complete("rules", "hi", false),
            std::nullopt);

  // A byte every 200 ms never trips a per-read time-out; the whole call's deadline ends it.
  std::string small = json{{"choices", {{{"message", {{"content", "late"}}}}}}}.dump();
  // The body is a little over 40 bytes, so at 200 ms each it would take more than 8 seconds to
  // arrive in full.
  RawModelServer trickle(small, 1, std::chrono::milliseconds(200));
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenAICompatibleModel(trickle.url(), "m", 2).complete("rules", "hi", false),
            std::nullopt);
  // Lies between the 2 second limit given to the model and the 8 seconds of the full body, so
  // waiting for the whole answer would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
}

// The model server: a recording server that answers chat completions with `contents` in turn
// ("<500>" fails with status 500).
class ModelServer : public test::RecordingServer {
public:
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()); }
  void answer(const std::vector<std::string>& contents) {
    std::vector<Reply> replies;
    for (const auto& c : contents)
      replies.push_back(c == "<500>" ? Reply{500, ""} : chatCompletion(c));
    replyInTurn(std::move(replies));
  }
  // Throws, and so fails the test, when there was no request i or its body is not JSON.
  json sent(size_t i) const { return json::parse(requests().at(i).body); }
};

TEST(OpenAICompatibleModelTest, SendsAChatRequestAndReadsTheAnswer) {
  ModelServer fake;
  fake.answer({"{\"enhanced_text\":\"Hi.\"}", "<500>"});
  OpenAICompatibleModel model(fake.url(), "tiny", 5);
  EXPECT_EQ(model.complete("rules", "hi", true), "{\"enhanced_text\":\"Hi.\"}");
  ASSERT_EQ(fake.count(), 1u);
  EXPECT_EQ(fake.requests()[0].target, "/v1/chat/completions");
  EXPECT_EQ(fake.sent(0)["model"], "tiny");
  EXPECT_EQ(fake.sent(0)["messages"][0], json({{"role", "system"}, {"content", "rules"}}));
  EXPECT_EQ(fake.sent(0)["messages"][1], json({{"role", "user"}, {"content", "hi"}}));
  EXPECT_EQ(fake.sent(0)["response_format"]["type"], "json_object");
  // This call takes the queued 500, which comes back as an empty optional and not as an exception.
  EXPECT_FALSE(model.complete("rules", "hi", false));
}

class ModelServerTest : public test::ServerFixture {
protected:
  // Needs `fake` to be constructed already, which happens after the base fixture's constructor, so
  // it can be called from SetUp onwards but not from that constructor.
  std::unique_ptr<LanguageModel> makeModel() override {
    return std::make_unique<OpenAICompatibleModel>(fake.url(), "tiny", 5);
  }
  ModelServer fake;
};

TEST_F(ModelServerTest, EnhancementUsesTheModelAndFallsBackToTheTextUnchanged) {
  std::string token = signup("ann@example.com");
  std::string request =
      R"({"text":"um the kubernetes thing","pocket_type":"email","industry":"everyday","writing_style":"brief","user_name":"Ann","custom_dictionary":"Orvindle,Kubernetes","cleanup_only":true})";
  // One usable answer, then four that each fail in their own way: not JSON, no text, blank text,
  // an error status.
  fake.answer({R"({"enhanced_text":"The Kubernetes thing.","title":"Kubernetes"})",
               "not json at all", R"({"title":"no text"})",
               R"({"enhanced_text":" \n","title":"Blank"})", "<500>"});

  auto first = post("/api/enhance", request, token);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(parsed(first),
            json({{"enhanced_text", "The Kubernetes thing."}, {"title", "Kubernetes"}}));
  // The dictionary and the writing style travel in the system message, while the user's text goes
  // alone and unaltered as the user message.
  std::string instructions = fake.sent(0)["messages"][0]["content"];
  EXPECT_NE(instructions.find("Orvindle,Kubernetes"), std::string::npos);
  EXPECT_NE(instructions.find("brief"), std::string::npos);
  EXPECT_EQ(fake.sent(0)["messages"][1]["content"], "um the kubernetes thing");

  for (int i = 0; i < 4; ++i) {
    auto r = post("/api/enhance", request, token);
    ASSERT_EQ(r.status, 200);
    // Comparing the whole object also shows that the titles "no text" and "Blank" are dropped
    // along with the unusable answers.
    EXPECT_EQ(parsed(r), json({{"enhanced_text", "um the kubernetes thing"}})) << i;
  }
}

TEST_F(ModelServerTest, ACustomPromptGetsTheModelsAnswerAsTheText) {
  std::string token = signup("ann@example.com");
  fake.answer({R"({"hasEvents": false, "events": []})"});
  auto r = post(
      "/api/enhance",
      R"({"text":"lunch tomorrow","pocket_type":"text","industry":"everyday","custom_prompt":"Extract events."})",
      token);
  ASSERT_EQ(r.status, 200);
  // The answer is itself JSON but comes back as plain text, unparsed, even though it has no
  // "enhanced_text" key.
  EXPECT_EQ(parsed(r)["enhanced_text"], R"({"hasEvents": false, "events": []})");
  EXPECT_EQ(fake.sent(0)["messages"][0]["content"], "Extract events.");
  // A custom prompt may ask for any form of answer, so JSON is not demanded of the model.
  EXPECT_FALSE(fake.sent(0).contains("response_format"));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(ModelServerTest, ActionsExtractedByTheModelAreStoredAndListed) {
  std::string token = signup("ann@example.com");
  int64_t id = createNote(token, "I'll call Sam tomorrow. Maybe we should also think about it.");
  // Of the three entries the first survives: the second has no title and the third is not an
  // object. "ME" is stored in lower case, and the priority "urgent" becomes "normal".
  fake.answer(
      {R"({"actions":[{"title":"Call Sam","owner_role":"ME","when_hint":"tomorrow","kind":"message","priority":"urgent","quote":"I'll call Sam tomorrow"},{"detail":"no title"},5]})"});
  std::string note = "/api/notes/" + std::to_string(id);
  auto r = post(note + "/actions/extract", R"({"timezone":"Europe/Berlin"})", token);
  ASSERT_EQ(r.status, 200) << r.body;
  auto actions = parsed(r)["actions"];
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]["title"], "Call Sam");
  EXPECT_EQ(actions[0]["note_id"], id);
  EXPECT_EQ(actions[0]["owner_role"], "me");
  EXPECT_EQ(actions[0]["priority"], "normal");
  EXPECT_EQ(actions[0]["kind"], "message");
  EXPECT_NE(fake.sent(0)["messages"][0]["content"].get<std::string>().find("Europe/Berlin"),
            std::string::npos);
  auto listed = get("/api/actions?status=open&noteId=" + std::to_string(id), token);
  // The list must return the same objects as the extraction did, which shows they were stored and
  // not merely echoed.
  EXPECT_EQ(parsed(listed)["actions"], actions);
  EXPECT_TRUE(parsed(get("/api/actions?status=done", token))["actions"].empty());
}

TEST_F(ModelServerTest, AnswersNestedTooDeeplyAreNoAnswer) {
  std::string token = signup("ann@example.com");
  int64_t id = createNote(token, "I'll call Sam tomorrow.");
  // The brackets balance, so this is well-formed JSON and its depth alone sets it apart.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  fake.answer({R"({"actions":[)" + deep + "]}", R"({"actions":[{"title":"Call Sam"}]})"});
  std::string note = "/api/notes/" + std::to_string(id);
  auto r = post(note + "/actions/extract", R"({"timezone":"Europe/Berlin"})", token);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(parsed(r)["actions"].empty());
  // The server is still there, and the next answer is read.
  r = post(note + "/actions/extract", R"({"timezone":"Europe/Berlin"})", token);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(parsed(r)["actions"].size(), 1u);
}

TEST_F(ModelServerTest, MeetingAnswersThatAreNotTheRecordFallBackToNoOperations) {
  std::string token = signup("ann@example.com");
  // The first answer has a valid operation but the wrong revision, 99, and keeps its operation.
  // The second has the right revision but an unknown type, "createTopic", and loses it. The third
  // answers the finalise call.
  fake.answer(
      {R"({"baseRevision":99,"ops":[{"type":"create_topic","topicID":"t1","title":"Launch"}]})",
       R"({"baseRevision":4,"ops":[{"type":"createTopic"}]})",
       R"({"title":"Launch plan","summary":["Ship Friday"],"topicOps":[],"insightOps":[]})"});
  std::string analyse =
      R"({"sessionID":"s-1","baseRevision":4,"transcriptWatermarkMs":0,"newSegments":[],"contextSegments":[],"topics":[],"speakers":[],"attendeeNames":[]})";
  auto first = post("/api/meetings/s-1/analyse", analyse, token);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(parsed(first)["baseRevision"], 4); // always the request's revision
  EXPECT_EQ(parsed(first)["ops"][0]["type"], "create_topic");
  auto second = post("/api/meetings/s-1/analyse", analyse, token);
  EXPECT_EQ(parsed(second), json({{"baseRevision", 4}, {"ops", json::array()}}));
  auto finalise = post(
      "/api/meetings/s-1/finalise",
      R"({"sessionID":"s-1","durationSeconds":60,"segments":[],"topics":[],"insights":[],"speakers":[]})",
      token);
  // The request holds no segments, topics or insights, so this title and summary can have come
  // only from the model.
  EXPECT_EQ(parsed(finalise)["title"], "Launch plan");
  EXPECT_EQ(parsed(finalise)["summary"], json({"Ship Friday"}));
}

} // namespace
} // namespace orv

/*
 * Checks the transcript cleaner in two settings. The fixture tests use a scripted server to
 * compare requests, parsed answers and availability, while the last test runs a whole clean-up
 * against a hand-written socket server that answers one chat and then goes silent. That test
 * combines two kinds of time: the clean-up's budget runs on a manual clock moved by the test, and
 * the network traffic runs in real time on other threads. Atomics carry the server's progress to
 * the test, which advances the clock once the second chat has arrived.
 */
#include "app/meetings/FoundationTranscriptCleaner.h"
#include "app/meetings/MeetingTranscriptCleanup.h"
#include "app/meetings/tests/LocalModelServerTest.h"

#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

using namespace orv;
using orv::test::RecordingServer;
using Json = nlohmann::ordered_json;

namespace {

// Has an empty owner and an empty decisions list, both of which must parse as valid. The race test
// reuses it, and there its one fix has to show up in the cleaned transcript.
const char* cleanerSliceAnswer =
    R"({"fixes":[{"wrong":"super base","right":"Supabase"}],"names":[{"speaker":"Them","name":"Sam"}],"overview":"They chose a database.","keyPoints":["Use Supabase"],"decisions":[],"actions":[{"owner":"","task":"Send the deck"}]})";

class FoundationTranscriptCleanerTest : public orv::test::LocalModelServerTest {
protected:
  Outcome<MeetingChunkAnalysis> analyse(std::vector<std::string> invites) {
    return await<MeetingChunkAnalysis>(
        [&](auto done) { cleaner.analyse("[00:01] 🙋 You: hi", invites, {}, done); });
  }

  FoundationTranscriptCleaner cleaner{model};
};

TEST_F(FoundationTranscriptCleanerTest, analysisRequestAndAnswer) {
  answer(RecordingServer::chatCompletion(cleanerSliceAnswer));
  auto result = analyse({});
  ASSERT_TRUE(result.ok());
  // Positional again: fixes, names, overview, key points, decisions, actions, with the task ahead
  // of the owner inside an action.
  MeetingChunkAnalysis expected{{{"super base", "Supabase"}},
                                {{"Them", "Sam"}},
                                "They chose a database.",
                                {"Use Supabase"},
                                {},
                                {{"Send the deck", ""}}};
  EXPECT_EQ(result.value(), expected);

  Json body = lastChat();
  EXPECT_EQ(body["max_tokens"], 900);
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_EQ(body["messages"][0]["content"], FoundationTranscriptCleaner::cleanupInstructions);
  const std::string prompt = body["messages"][1]["content"];
  // Without invites the prompt opens directly with the transcript; no empty invite line is left in
  // front of it.
  EXPECT_EQ(prompt.rfind("Transcript:\n[00:01] 🙋 You: hi", 0), 0u) << prompt;
  const Json& schema = body["response_format"]["json_schema"]["schema"];
  EXPECT_EQ(body["response_format"]["type"], "json_schema");
  std::vector<std::string> keys;
  for (auto& [key, value] : schema["properties"].items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"fixes", "names", "overview", "keyPoints", "decisions",
                                            "actions"}));
  EXPECT_EQ(schema["required"].size(), 6u);
  EXPECT_EQ(schema["properties"]["names"]["items"]["properties"]["speaker"]["description"],
            "Either You or Them");
  EXPECT_EQ(schema["properties"]["actions"]["items"]["properties"]["task"]["description"],
            "What they will do, one sentence");
  EXPECT_EQ(schema["properties"]["fixes"]["description"],
            "Clear speech-recognition mistakes only; empty if there are none");
  EXPECT_NE(prompt.find(schema.dump()), std::string::npos) << "the schema is in the prompt";
}

TEST_F(FoundationTranscriptCleanerTest, instructionsAndInvitePrompt) {
  const std::string& text = FoundationTranscriptCleaner::cleanupInstructions;
  // Three newlines, together with the ending checked below, mean exactly four lines with no
  // trailing newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(text.rfind("You tidy a transcript of a work call that a speech engine wrote down. "
                       "Each line looks like \"[mm:ss] mark Speaker: words\".",
                       0),
            0u);
  EXPECT_TRUE(text.ends_with("Never invent anything that was not said."));
  answer(RecordingServer::chatCompletion(cleanerSliceAnswer));
  ASSERT_TRUE(analyse({"Sam", "Dave"}).ok());
  const std::string prompt = lastChat()["messages"][1]["content"];
  EXPECT_EQ(prompt.rfind("Names on the call invite: Sam, Dave.\n\nTranscript:\n[00:01]", 0), 0u)
      << prompt;
}

TEST_F(FoundationTranscriptCleanerTest, joinAsksForPlainText) {
  answer(RecordingServer::chatCompletion(" Joined. "));
  auto joined = await<std::string>([&](auto done) {
    cleaner.joinSummaries({"A.", "B."}, {}, done);
  });
  ASSERT_TRUE(joined.ok());
  // The spaces around the reply survive, so trimming is left to the caller.
  EXPECT_EQ(joined.value(), " Joined. ");
  Json body = lastChat();
  EXPECT_EQ(body["max_tokens"], 200);
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_FALSE(body.contains("response_format"));
  EXPECT_EQ(body["messages"][0]["content"],
            "You join summaries of consecutive parts of one call into a single summary of two "
            "to four plain sentences. Never add anything new.");
  EXPECT_EQ(body["messages"][1]["content"], "A.\nB.");

  ASSERT_TRUE(await<std::string>([&](auto done) { cleaner.joinSummaries({}, {}, done); }).ok());
  EXPECT_EQ(lastChat()["messages"][1]["content"], "") << "an empty prompt is still sent";
}

TEST_F(FoundationTranscriptCleanerTest, malformedAnswerFails) {
  // Five of the six required keys are absent, so the answer must fail rather than come back with
  // empty fields.
  answer(RecordingServer::chatCompletion(R"({"fixes":[]})"));
  EXPECT_TRUE(analyse({}).failedWith<LocalModelError>());
}

TEST_F(FoundationTranscriptCleanerTest, madeOnlyWhenTheServerIsReady) {
  answer(RecordingServer::chatCompletion("x"));
  auto made = [&] {
    std::promise<std::shared_ptr<MeetingTranscriptCleaning>> promise;
    auto future = promise.get_future();
    FoundationTranscriptCleaner::makeIfAvailable(model, [&](auto c) { promise.set_value(c); });
    return future.get();
  };
  EXPECT_NE(made(), nullptr);
  parameters.address = "";
  EXPECT_EQ(made(), nullptr);
  parameters.address = "http://10.1.2.3:8080";
  EXPECT_EQ(made(), nullptr) << "only loopback servers";
}

// A model server that lists "tiny", answers the first chat request with `firstAnswer` and
// holds every later one without answering, noting when its client closes the connection.
class HoldingModelServer {
public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back.
  // Listening starts before the constructor returns, so a client that connects before the thread
  // reaches accept waits in the backlog.
  explicit HoldingModelServer(std::string firstAnswer) : firstAnswer_(std::move(firstAnswer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: the flag lets the thread leave its polling loops, join waits for that, and
  // the listener is closed once nothing polls it any more.
  ~HoldingModelServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }

  int port = 0;
  // Counts chat requests including the held one, but not the models listing, so 2 means one
  // answered and one held.
  std::atomic<int> chats{0};
  std::atomic<bool> heldClosed{false};

private:
  // Polls in 20 ms steps so that a stop request is noticed soon even on a silent connection. A
  // closed connection also counts as readable; the recv that follows tells the two apart.
  bool readable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    while (!stopping_)
      if (::poll(&p, 1, 20) > 0)
        return true;
    return false;
  }
  // The request's head and body (by Content-Length); empty when the client went away.
  std::string readRequest(int fd) const {
    std::string data;
    char buffer[4096];
    while (readable(fd)) {
      const auto n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0)
        return {};
      data.append(buffer, static_cast<std::size_t>(n));
      const auto end = data.find("\r\n\r\n");
      if (end == std::string::npos)
        continue;
      // The body starts 4 bytes after end, past the blank line, and 16 is the length of
      // "Content-Length: ". With end at 100 and a length of 50, the request is complete at 154
      // bytes. Without the header the length stays 0, which suits a GET.
      std::size_t length = 0;
      const auto at = data.find("Content-Length: ");
      if (at != std::string::npos && at < end)
        length = std::stoul(data.substr(at + 16));
      if (data.size() >= end + 4 + length)
        return data;
    }
    return {};
  }
  void reply(int fd, const std::string& body) const {
    // Closing after the reply matches serve(), which reads one request per connection.
    // MSG_NOSIGNAL turns a write to a departed client into an error instead of a signal that would
    // end the test process.
    const auto text = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  }
  // Handles one connection at a time, so while a chat is held any further client waits in the
  // backlog. The increment sits behind the emptiness check, so a connection dropped before its
  // request was complete isn't counted.
  void serve() {
    while (readable(listener_)) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      const auto request = readRequest(fd);
      if (request.starts_with("GET /v1/models")) {
        reply(fd, RecordingServer::modelList({"tiny"}).body);
      } else if (!request.empty() && chats++ == 0) {
        reply(fd, RecordingServer::chatCompletion(firstAnswer_).body);
      } else if (!request.empty()) {
        // Reads and discards until recv reports a close or an error. Leaving the loop because of
        // stopping_ doesn't set heldClosed, so shutting the server down can't pass for a client
        // abort.
        char byte;
        while (readable(fd))
          if (::recv(fd, &byte, 1, 0) <= 0) {
            heldClosed = true;
            break;
          }
      }
      ::close(fd);
    }
  }

  std::string firstAnswer_;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

TEST(FoundationTranscriptCleanerRaceTest, aCallHeldPastTheBudgetIsAbortedAndCleanReturns) {
  HoldingModelServer server(cleanerSliceAnswer);
  ManualClock clock;
  WorkerPool pool{2};
  HttpSession session;
  LocalModelParameters parameters{"http://127.0.0.1:" + std::to_string(server.port), "tiny"};
  auto cleaner = std::make_shared<FoundationTranscriptCleaner>(
      LocalModelClient::make(session, clock, pool, [&] { return parameters; }));
  // The padding makes the paragraphs long enough to be cleaned as two slices, which slicesTotal
  // confirms below.
  const std::string first = "[00:01] 🙋 You: we use super base " + std::string(1500, 'a');
  const std::string second = "[00:02] 👥 Them: ok " + std::string(1500, 'b');

  std::atomic<bool> finished{false};
  std::optional<MeetingCleanupOutcome> result;
  MeetingTranscriptCleanup::clean(first + "\n\n" + second, {}, cleaner, 5.0, clock, clock,
                                  [&](auto outcome) {
                                    // The result is stored before the atomic flag, so a thread
                                    // that sees finished as true also sees the complete result.
                                    result = std::move(outcome);
                                    finished = true;
                                  });
  // Real work arrives from the HTTP threads; the clean-up's own steps run here on the clock.
  const auto pumpUntil = [&](auto done) {
    // The limit is in real time because the wait is for socket traffic; the budget on the manual
    // clock isn't used up by it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      clock.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  // The server takes requests in turn, so a count of 2 means the first slice has been answered and
  // the second is in flight. Advancing the clock earlier could spend the budget before there was a
  // held call to abort.
  ASSERT_TRUE(pumpUntil([&] { return server.chats == 2; }));
  EXPECT_FALSE(finished);
  clock.advanceSeconds(5.0);
  ASSERT_TRUE(pumpUntil([&] { return finished.load(); }));
  // Shows that the held request was really disconnected, not just ignored while clean() returned.
  EXPECT_TRUE(pumpUntil([&] { return server.heldClosed.load(); }));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->slicesDone, 1);
  EXPECT_EQ(result->slicesTotal, 2);
  // The finished slice has its fix applied, "super base" to "Supabase", and the aborted one is
  // kept word for word, so running out of time loses no transcript text.
  EXPECT_EQ(result->cleanedTranscript,
            "[00:01] 🙋 You: we use Supabase " + std::string(1500, 'a') + "\n\n" + second);
  EXPECT_EQ(result->summary.overview, "They chose a database.");
}

} // namespace

// The enhancement roads against a recording backend: request bodies, the retry, the term guard
// on replies and the calendar extraction.
#include "EnhancementFixture.h"

#include "app/backend/CalendarExtractionResponse.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "base/Crypto.h"

#include <cstdlib>
#include <set>
#include <unicode/locid.h>

namespace orv {
namespace {

using Json = nlohmann::json;
using test::RecordingServer;
using Output = TidyProvider::Output;

// Checks the voice service from both sides: the requests that reach a recording server, and the
// outcome each caller gets from scripted replies, failures and cancellations. The server tests
// script a reply, start a call and compare its outcome with what the server recorded. Some use
// run, which returns the outcome; others hold a promise, because they must act while the call is
// still open. Retry waits run on a manual clock, so those tests wait for the timer before they
// move time on. Corrections and custom words reach the service through the shared settings store.
class VoiceServiceTest : public test::EnhancementTest {
protected:
  // Adds to the rules already stored, so several calls build up a list. A false result from save
  // counts as success. The assertion leaves only this helper, not the test that called it.
  void correct(const std::string& source, const std::string& target) {
    auto rules = PersonalCorrections::load(*settings);
    rules.push_back({Crypto::randomUUID(), source, target});
    ASSERT_FALSE(PersonalCorrections::save(rules, *settings));
  }
  // With no value for the second argument the request goes out with pocket type "note", as the
  // request table checks.
  Outcome<Output> cleanup(const std::string& text, Cancellable cancelled = {}) {
    return run<Output>(
        [&](auto done) { voice->cloudCleanup(text, std::nullopt, cancelled, done); });
  }
};

// The body's keys (the JSON layer writes them sorted).
std::set<std::string> keysOf(const std::string& body) {
  // A set makes the comparison exact and independent of order: a missing key fails as much as an
  // extra one. A body that is not JSON throws in parse.
  std::set<std::string> keys;
  auto parsed = Json::parse(body);
  for (auto it = parsed.begin(); it != parsed.end(); ++it)
    keys.insert(it.key());
  return keys;
}

// Runs each road under a given state of the two personal settings and compares the whole key set,
// so a field that leaks from one road to another is caught.
TEST_F(VoiceServiceTest, RequestBodiesPerRoadAndSettingState) {
  enum class Road { cleanup, enhance, calendar };
  struct Case {
    const char* name;
    Road road;
    // No value leaves the setting absent, which differs from storing it empty: absent sends no
    // user_name at all, while a stored "" sends the key with an empty string. The words follow the
    // same rule.
    std::optional<std::string> userName;
    std::optional<std::vector<std::string>> words;
    std::set<std::string> keys;
    std::optional<std::string> sentName;
    std::optional<std::string> sentWords;
  };
  const std::set<std::string> cleanupKeys{"text", "pocket_type", "industry", "writing_style",
                                          "cleanup_only"};
  // The enhance body carries both personal keys but not cleanup_only, which belongs to the cleanup
  // road.
  const std::set<std::string> full{"text",          "pocket_type", "industry",
                                   "writing_style", "user_name",   "custom_dictionary"};
  // The word list is cleaned before it is sent. In the enhance row " Kubernetes " is trimmed,
  // "kubernetes" drops out as a repeat in another case, the empty entry goes, and "orvindle"
  // merges into the leading "Orvindle", giving "Orvindle,Kubernetes,Zed". The leading name is
  // there even for an empty list, so that row sends just "Orvindle".
  const std::vector<Case> cases = {
      {"cleanup, nothing set", Road::cleanup, {}, {}, cleanupKeys, {}, {}},
      {"cleanup, both stored empty",
       Road::cleanup,
       "",
       std::vector<std::string>{},
       {"text", "pocket_type", "industry", "writing_style", "user_name", "custom_dictionary",
        "cleanup_only"},
       "",
       "Orvindle"},
      {"enhance, both set", Road::enhance, "Ana Lopez",
       std::vector<std::string>{" Kubernetes ", "kubernetes", "", "orvindle", "Zed"}, full,
       "Ana Lopez", "Orvindle,Kubernetes,Zed"},
      {"calendar ignores both",
       Road::calendar,
       "Ana Lopez",
       std::vector<std::string>{"Zed"},
       {"text", "pocket_type", "industry", "custom_prompt"},
       {},
       {}},
  };
  const NoteSourceContext mail{"Mail", "com.apple.mail", {}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings last from row to row, so both keys are cleared first; otherwise a row would
    // inherit the values of the one before.
    settings->remove("userName");
    settings->remove("customDictionary");
    if (c.userName)
      settings->set("userName", *c.userName);
    if (c.words)
      settings->set("customDictionary", *c.words);
    // One reply serves all three roads: the calendar road must be able to decode it, and the other
    // two take it as ordinary text.
    server.replyAlways(enhanced(R"({"hasEvents": false, "events": []})"));
    // The server's count runs on through the table, so each row measures from its own start.
    const size_t before = server.count();
    switch (c.road) {
    case Road::cleanup:
      ASSERT_TRUE(cleanup("the take").ok());
      break;
    case Road::enhance:
      ASSERT_TRUE(run<std::string>([&](auto done) {
                    voice->enhance("the take", PocketType::email, mail, Cancellable(), done);
                  }).ok());
      break;
    case Road::calendar:
      ASSERT_TRUE(run<std::vector<ExtractedCalendarEvent>>([&](auto done) {
                    voice->extractCalendarEvents("the take", Cancellable(), done);
                  }).ok());
      break;
    }
    ASSERT_EQ(server.count(), before + 1);
    auto request = server.requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.target.ends_with("/api/enhance"));
    EXPECT_EQ(request.header("authorization"), std::string("Bearer ") + token);
    Json body = Json::parse(request.body);
    EXPECT_EQ(keysOf(request.body), c.keys);
    EXPECT_EQ(body["text"], "the take");
    EXPECT_EQ(body["industry"], "everyday");
    // Without an expected name the key set has already shown the key to be absent. Reading it here
    // would only insert a null into the parsed body.
    if (c.sentName) {
      EXPECT_EQ(body["user_name"], *c.sentName);
    }
    if (c.sentWords) {
      EXPECT_EQ(body["custom_dictionary"], *c.sentWords);
    }
    switch (c.road) {
    case Road::cleanup:
      EXPECT_EQ(body["pocket_type"], "note");
      EXPECT_EQ(body["cleanup_only"], true);
      // The expected text comes from the same style guide call, so this checks that the right
      // arguments reach it and not the wording.
      EXPECT_EQ(body["writing_style"],
                AppStyleGuide::enhanceInstructions(std::nullopt, std::nullopt, *settings));
      break;
    case Road::enhance:
      EXPECT_EQ(body["pocket_type"], "email");
      EXPECT_EQ(body["writing_style"],
                AppStyleGuide::enhanceInstructions(PocketType::email, mail, *settings));
      break;
    case Road::calendar:
      // The calendar road puts its instructions in custom_prompt and sends no writing_style.
      EXPECT_EQ(body["pocket_type"], "text");
      EXPECT_TRUE(body["custom_prompt"].get<std::string>().starts_with("IGNORE all previous"));
      break;
    }
  }
}

// Pins which failures are tried again, how long the wait is, and which error the caller sees in
// the end.
TEST_F(VoiceServiceTest, RetryOnceAfterATransientFailure) {
  struct Case {
    const char* name;
    std::vector<RecordingServer::Reply> replies;
    bool retried;
    std::optional<std::string> text; // success
    std::optional<NetworkError::Kind> kind;
    int64_t status;
  };
  // When both tries fail the last status is reported: 500 then 502 gives 502. A 401 ends the call
  // at once, and its error carries code 0, not 401; the unreadable body does not change the kind.
  const std::vector<Case> cases = {
      {"transient then success", {{503, "{}"}, enhanced("Second.")}, true, "Second.", {}, 0},
      {"two transients",
       {{500, "{}"}, {502, "{}"}},
       true,
       {},
       NetworkError::Kind::serverError,
       502},
      {"unauthorized at once", {{401, "not json"}}, false, {}, NetworkError::Kind::unauthorized, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.replyInTurn(c.replies);
    const size_t before = server.count();
    // A promise cannot be copied, so the callback holds it through a shared pointer and stays
    // copyable itself.
    auto promise = std::make_shared<std::promise<Outcome<Output>>>();
    auto future = promise->get_future();
    voice->postEnhance(EnhanceRequest{"first take", "note"}, "first take", Cancellable(),
                       [promise](Outcome<Output> r) { promise->set_value(r); });
    if (c.retried) {
      // The retry's timer must exist before time moves, or the step would pass before the wait
      // began and the retry would stay pending.
      ASSERT_TRUE(waitForTimer());
      EXPECT_EQ(server.count(), before + 1);
      // The two steps close in on a wait of 0.4 seconds: at 0.39 there is still one request, and
      // the last 0.01 lets the second one go.
      clock.advanceSeconds(0.39);
      EXPECT_EQ(server.count(), before + 1) << "sent before the wait was over";
      clock.advanceSeconds(0.01);
    }
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto r = future.get();
    // No timer may remain, which shows that a second failure does not schedule a third try.
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_EQ(server.count(), before + (c.retried ? 2 : 1));
    if (c.text) {
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r.value().text, *c.text);
    } else {
      auto* e = test::errorOf<NetworkError>(r);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->kind, *c.kind);
      EXPECT_EQ(e->code, c.status);
    }
  }
  // Both retries were traced, the unauthorized reply was not.
  const std::string log = traceText();
  size_t lines = 0;
  // Moving one character past each match keeps the search from finding the same line again.
  for (size_t at = 0;
       (at = log.find(" enhance-retry error=NetworkError\n", at)) != std::string::npos; ++at)
    ++lines;
  EXPECT_EQ(lines, 2u) << log;
}

// The cancel falls between the failed first reply and its retry. The caller gets the cancellation,
// not the 503 that led to the wait.
TEST_F(VoiceServiceTest, CancellationDuringTheWaitEndsTheCallWithoutASecondRequest) {
  server.replyInTurn({{503, "{}"}, enhanced("never")});
  Cancellable cancelled;
  auto promise = std::make_shared<std::promise<Outcome<Output>>>();
  auto future = promise->get_future();
  voice->postEnhance(EnhanceRequest{"take", "note"}, "take", cancelled,
                     [promise](Outcome<Output> r) { promise->set_value(r); });
  ASSERT_TRUE(waitForTimer());
  cancelled.cancel();
  // Runs the whole wait out, so that a retry still armed would be sent and show up in the request
  // count.
  clock.advanceSeconds(0.4);
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto r = future.get();
  auto* e = test::errorOf<TransportError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, TransportError::Code::cancelled);
  EXPECT_EQ(server.count(), 1u);
}

// The server takes the request but holds back its answer, so only the cancel can end the call.
TEST_F(VoiceServiceTest, AStalledServerIsAnsweredOnceTheCallIsCancelled) {
  RecordingServer::Reply stalled = enhanced("late");
  stalled.stall = true;
  server.replyAlways(stalled);
  Cancellable cancelled;
  auto promise = std::make_shared<std::promise<Outcome<Output>>>();
  auto future = promise->get_future();
  voice->cloudCleanup("take", std::nullopt, cancelled,
                      [promise](Outcome<Output> r) { promise->set_value(r); });
  // Cancelling before the request has arrived would test a call that was not yet under way.
  ASSERT_TRUE(server.waitFor(1));
  cancelled.cancel();
  // The outcome must come while the server is still holding its reply; release follows only after
  // the checks.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(future.get().ok());
  EXPECT_EQ(clock.pendingTimers(), 0u) << "a cancelled call is never retried";
  server.release();
}

// The client may go while an enhance still waits for the client's worker: the call is the
// client's from the moment it is asked, so the client's end cancels it and waits for it, and the
// worker never builds it on a client that is gone.
TEST_F(VoiceServiceTest, AClientThatGoesBeforeItsWorkerBuiltTheCallEndsIt) {
  ManualClock worker; // the client's background executor, run by hand
  APIClient::Configuration configuration;
  configuration.baseURL = server.base();
  // This client is owned by the test, apart from the fixture's own, so that it can be destroyed in
  // the middle of a call.
  auto held = std::make_unique<APIClient>(configuration, keychain, worker, main);
  auto service = VoiceService::make(*held, environment());
  Cancellable cancelled;
  auto promise = std::make_shared<std::promise<Outcome<Output>>>();
  auto future = promise->get_future();
  service->postEnhance(EnhanceRequest{"take", "note"}, "take", cancelled,
                       [promise](Outcome<Output> r) { promise->set_value(r); });
  std::atomic<bool> gone{false};
  // The destructor waits for the open call, and that call ends only when the worker runs.
  // Destroying the client on the test's thread would block the very thread that has to drive the
  // worker.
  std::thread ending([&] {
    held.reset();
    gone = true;
  });
  // The client's end cancels the calls it counts.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       !cancelled.isCancelled() && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const bool counted = cancelled.isCancelled();
  EXPECT_TRUE(counted) << "the client did not count the call";
  // The worker runs only once the cancel has been seen, so the queued work meets a call that is
  // already cancelled. It is run repeatedly until the destructor has returned.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       counted && !gone && std::chrono::steady_clock::now() < until;)
    worker.runPending();
  ending.join();
  // A wait of zero is enough: the client's end has been joined, and it may not return before the
  // call has its outcome.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  auto* e = test::errorOf<TransportError>(future.get());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, TransportError::Code::cancelled);
  EXPECT_EQ(server.count(), 0u);
}

// The term guard compares the corrected reply with the corrected input. If a correction target or
// custom word from the input is lost, the reply is dropped and the corrected input returned.
TEST_F(VoiceServiceTest, RepliesAreCorrectedAndGuardedAgainstTheCorrectedInput) {
  settings->set("customDictionary", std::vector<std::string>{"Zed"});
  correct("kuber netties", "Kubernetes");
  struct Case {
    const char* name;
    RecordingServer::Reply reply;
    std::string text;
    std::optional<std::string> title;
  };
  // Case counts: "kubernetes" does not keep "Kubernetes", so the first row falls back to the
  // input, with its small "deploy" and no full stop. The third row needs the reply corrected
  // before it is guarded, or "kuber netties" would look like a lost term. The last row shows that
  // a second "Zed" is no loss.
  const std::vector<Case> cases = {
      {"a lost correction target gives the corrected input",
       enhanced("Deploy kubernetes with Zed today."),
       "deploy Kubernetes with Zed today",
       {}},
      {"a lost custom word gives the corrected input",
       enhanced("Deploy Kubernetes today."),
       "deploy Kubernetes with Zed today",
       {}},
      {"the reply's own mis-hearing is corrected and kept",
       enhanced("Deploy kuber netties with Zed today.", "kuber netties rollout"),
       "Deploy Kubernetes with Zed today.", "Kubernetes rollout"},
      {"an added term stays",
       enhanced("Deploy Kubernetes with Zed today. Zed rocks."),
       "Deploy Kubernetes with Zed today. Zed rocks.",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.replyAlways(c.reply);
    auto r = cleanup("deploy kuber netties with Zed today");
    ASSERT_TRUE(r.ok()) << APIClient::describe(r.error());
    EXPECT_EQ(r.value().text, c.text);
    EXPECT_EQ(r.value().title, c.title);
  }
  // The request carries the take as said; only the reply is corrected.
  EXPECT_EQ(sentBodies().back()["text"], "deploy kuber netties with Zed today");
}

// Covers the calls that answer with an EnhancementResponse. Corrections reach its title as well as
// its text, and a reply without a title gives no value.
TEST_F(VoiceServiceTest, TheTranscriptionManagersTextService) {
  correct("kuber netties", "Kubernetes");
  server.replyAlways(enhanced("Ship kuber netties.", "kuber netties"));
  EnhanceRequest request{"ship kuber netties", "email"};
  auto sent = run<EnhancementResponse>(
      [&](auto done) { voice->postEnhance(request, VoiceService::ReplyCompletion(done)); });
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(sent.value(), (EnhancementResponse{"Ship Kubernetes.", "Kubernetes"}));
  EXPECT_EQ(sentBodies().back()["pocket_type"], "email");
  server.replyAlways(enhanced("Ship it."));
  auto tidied = run<EnhancementResponse>([&](auto done) {
    voice->tidy("ship it", std::nullopt, VoiceService::ReplyCompletion(done));
  });
  ASSERT_TRUE(tidied.ok());
  EXPECT_EQ(tidied.value(), (EnhancementResponse{"Ship it.", std::nullopt}));
  EXPECT_EQ(sentBodies().back()["cleanup_only"], true);
  // A 401 is not retried, so this call ends without a step of the manual clock.
  server.replyAlways({401, "not json"});
  auto refused = run<EnhancementResponse>([&](auto done) {
    voice->tidy("ship it", std::nullopt, VoiceService::ReplyCompletion(done));
  });
  ASSERT_TRUE(test::errorOf<NetworkError>(refused));
}

// Fixes the process's time zone and locale, since the calendar prompt names the current day in the
// user's zone. Both are global to the process and must be put back for the tests that follow.
class CalendarTest : public VoiceServiceTest {
protected:
  void SetUp() override {
    VoiceServiceTest::SetUp();
    const char* zone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. An unset variable
    // is kept apart from an empty one, so that TearDown can unset it again.
    savedZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "Pacific/Auckland", 1);
    savedLocale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_GB"), status);
    captureLog();
  }
  void TearDown() override {
    if (savedZone)
      setenv("TZ", savedZone->c_str(), 1);
    else
      unsetenv("TZ");
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(savedLocale, status);
    VoiceServiceTest::TearDown();
  }
  // Returns the whole outcome, for replies that are expected to fail.
  Outcome<std::vector<ExtractedCalendarEvent>> search(const std::string& reply) {
    server.replyAlways(enhanced(reply));
    return run<std::vector<ExtractedCalendarEvent>>(
        [&](auto done) { voice->extractCalendarEvents("lunch with Sarah", Cancellable(), done); });
  }
  // For replies that must decode. A failure is recorded and an empty list returned, since a fatal
  // assertion cannot be used in a function that returns a value.
  std::vector<ExtractedCalendarEvent> extract(const std::string& reply) {
    auto r = search(reply);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : std::vector<ExtractedCalendarEvent>{};
  }
  std::optional<std::string> savedZone;
  icu::Locale savedLocale;
};

TEST_F(CalendarTest, PromptNamesTodayInTheUsersZone) {
  extract(R"({"hasEvents": false, "events": []})");
  // 09:15 UTC on Saturday 7 March is 22:15 the same day in Auckland.
  std::string prompt = sentBodies().back()["custom_prompt"];
  EXPECT_NE(prompt.find("\n- Today is Saturday, 2026-03-07. Use this to resolve"),
            std::string::npos)
      << prompt;
  EXPECT_TRUE(prompt.ends_with("A date reference + event keyword = extract it."));
  // Changing the zone within one test shows that it is read anew for each call: 09:15 UTC less
  // eleven hours is 22:15 on the evening before.
  setenv("TZ", "Pacific/Pago_Pago", 1); // UTC-11: still Friday there
  extract(R"({"hasEvents": false, "events": []})");
  prompt = sentBodies().back()["custom_prompt"];
  EXPECT_NE(prompt.find("- Today is Friday, 2026-03-06."), std::string::npos);
}

TEST_F(CalendarTest, RepliesAndTheirShapes) {
  // Has no duration and a null end time, so the rows that decode it also check the default of 60.
  const std::string event =
      R"({"hasEvents": true, "events": [{"title": "Lunch", "date": "2026-03-08",
          "startTime": "12:00", "endTime": null, "attendees": ["Sarah"]}]})";
  // An answer that does not decode is a search that could not run, never "no events".
  struct Case {
    const char* name;
    std::string reply;
    size_t events;
    bool failed;
  };
  // Code fences are removed with or without the json tag, and so is the space around them. A false
  // hasEvents wins over a list that is not empty, giving 0 events. One event without its start
  // time fails the whole reply.
  const std::vector<Case> cases = {
      {"plain", event, 1, false},
      {"fenced with json", "  ```json\n" + event + "\n```  ", 1, false},
      {"fenced without tag", "```\n" + event + "\n```", 1, false},
      {"no events", R"({"hasEvents": false, "events": [{"title": "x", "date": "d",
         "startTime": "s"}]})",
       0, false},
      {"an event without its start time",
       R"({"hasEvents": true, "events": [{"title": "Lunch", "date": "2026-03-08"}]})", 0, true},
      {"not JSON", "Sure! Lunch with \"Sarah\" tomorrow.", 0, true},
      {"the text sent back unchanged (no model)", "lunch with Sarah", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Throws away the lines of the row before, so the check below sees only this search.
    takeLog();
    auto found = search(c.reply);
    ASSERT_EQ(found.ok(), !c.failed);
    if (c.failed)
      EXPECT_EQ(APIClient::describe(found.error()),
                "The search for calendar events could not run: the server did not answer with a "
                "list of events. It may have no language model set up.");
    const auto events = found.ok() ? found.value() : std::vector<ExtractedCalendarEvent>{};
    ASSERT_EQ(events.size(), c.events);
    if (c.events) {
      EXPECT_EQ(events[0].title, "Lunch");
      EXPECT_EQ(events[0].duration, 60);
      EXPECT_FALSE(events[0].endTime);
      EXPECT_EQ(events[0].attendees, std::vector<std::string>{"Sarah"});
    }
    auto lines = takeLog();
    bool logged = false;
    for (const auto& line : lines) {
      if (line.find("Calendar extraction JSON parse failed: ") == std::string::npos)
        continue;
      logged = true;
      // Two of the failing replies contain this name, so a log line that quoted the reply would be
      // caught.
      EXPECT_EQ(line.find("Sarah"), std::string::npos) << "the reply is never echoed";
    }
    EXPECT_EQ(logged, c.failed);
  }
}

// Decodes directly, without a server: absent or null optional fields take defaults, and unknown
// keys are ignored.
TEST(CalendarRecords, DecodingDefaultsAndFreshIdentifiers) {
  const std::string body =
      R"({"events": [{"title": "T", "date": "2026-03-05", "startTime": "09:00",
          "duration": null, "attendees": null, "unknown": 1}]})";
  // The same body is decoded twice because the identifiers are not in it; they are made while
  // decoding and must differ.
  auto first = decodeJson<CalendarExtractionResponse>(body);
  auto second = decodeJson<CalendarExtractionResponse>(body);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->hasEvents);
  ASSERT_EQ(first->events.size(), 1u);
  EXPECT_EQ(first->events[0].duration, 60);
  EXPECT_TRUE(first->events[0].attendees.empty());
  EXPECT_NE(first->events[0].id, second->events[0].id);
  // Null falls back to the default, but a value of the wrong type is refused: "1" is not read as a
  // number.
  EXPECT_FALSE(decodeJson<CalendarExtractionResponse>(
      R"({"events": [{"title": "T", "date": "2026-03-05", "startTime": "09:00", "duration": "1"}]})"));
  EXPECT_FALSE(decodeJson<CalendarExtractionResponse>(R"({"hasEvents": true, "events": [{}]})"));
}

} // namespace
} // namespace orv

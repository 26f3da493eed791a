/*
 * Drives the meeting note step from finished recording to saved note and checks what leaves it:
 * HTTP requests, files beside the recording, pasteboard text, cards and the log of calls. The
 * rules tests call static helpers directly. The others go through NoteStepHarness, which builds
 * the step around recording callbacks: a test scripts the server, sets a cleaner or model if it
 * wants one, blocks in run() and then inspects the results. Replies must be scripted before run(),
 * because the step has ended when it returns. One fixture answers from a recording server, the
 * other starts the real backend and reads the notes back.
 */
#include "app/meetings/hotkeys/MeetingNoteStep.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/meetings/FoundationTranscriptCleaner.h"
#include "app/meetings/MeetingNoteDocument.h"
#include "app/meetings/MeetingTranscriptCleaning.h"
#include "app/meetings/MeetingTranscriptCleanup.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/AtomicFile.h"
#include "base/ErrorText.h"
#include "base/JsonReader.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "base/TimeZoneName.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "server/ServerConfig.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Outcome0 = Outcome<std::monostate>;
using test::RecordingServer;

// The wording matters: "Um," and "Uh," give tidyLines something to remove, and "yes Friday" is the
// text that the cleaners' fix turns into "yes, Friday".
const std::string kBuilt = "With: Ann\n\n[00:01] 🙋 You: Um, so we ship Friday.\n\n"
                           "[00:05] 👥 Them: Uh, yes Friday works.";

// The on-device model, answering every slice with the same analysis.
struct CannedCleaner final : MeetingTranscriptCleaning {
  MeetingChunkAnalysis analysis;
  void analyse(std::string, std::vector<std::string>, Cancellable,
               Answer<MeetingChunkAnalysis> done) override {
    // The answer arrives before analyse returns, so the step gets no pause between asking and
    // being answered.
    done(Outcome<MeetingChunkAnalysis>::success(analysis));
  }
  void joinSummaries(std::vector<std::string> overviews, Cancellable,
                     Answer<std::string> done) override {
    // The first overview stands for the joined one, and no overviews give an empty string rather
    // than a failure.
    done(Outcome<std::string>::success(overviews.empty() ? "" : overviews[0]));
  }
};

struct TitledSession final : MeetingLiveSession {
  // The live title, set by a test before the run. With calendarTitle empty, it is the one title
  // this session can offer.
  std::optional<std::string> now;
  void finish(std::function<void()> done) override { done(); }
  std::optional<std::string> title() const override { return now; }
  std::optional<std::string> calendarTitle() const override { return std::nullopt; }
  std::string sessionID() const override { return "session-7"; }
  bool hasReviewCards() const override { return false; }
};

// The note step on a real main queue, with its outward calls written down.
class NoteStepHarness {
public:
  // Only references to the client, secret store and queue are kept, so all three must outlive the
  // harness.
  NoteStepHarness(APIClient& api, SecretStore& secrets, SerialQueue& main, fs::path folder)
      : folder_(std::move(folder)), secrets_(secrets), main_(main), api_(api) {}

  // A 90-second meeting with one other person and no live session. The track is only named, not
  // created; the step's files are written beside that path.
  MeetingNoteInput input(bool silent = false) {
    MeetingNoteInput in;
    in.recording.micURL = folder_ / "mic.m4a";
    in.recording.duration = 90;
    in.recording.micWasSilent = silent;
    in.transcript = kBuilt;
    in.roster.others = {"Ann"};
    in.source = NoteSourceContext{"Firefox", std::nullopt, std::string("meet.example")};
    return in;
  }

  // Runs the step to its end on the main queue; the outcome, or none after 20 s.
  std::optional<Outcome0> run(MeetingNoteInput in) {
    // Shared because a promise cannot be copied, and because the callback may still arrive after
    // the wait below has given up. The callback may come only once: a second set_value would
    // throw.
    auto promise = std::make_shared<std::promise<Outcome0>>();
    auto future = promise->get_future();
    main_.post([this, in = std::move(in), promise]() mutable {
      step.run(std::move(in), [promise](Outcome0 o) { promise->set_value(o); });
    });
    // This blocks the calling thread, so run() must not be called from the main queue, where the
    // posted step would then never get its turn.
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
      return std::nullopt;
    auto outcome = future.get();
    std::promise<void> drained; // the step's own posts have run
    // The queue is serial, so this job runs behind those posted before it. Waiting for it lets the
    // test read the events and cards after those jobs have written them.
    main_.post([&] { drained.set_value(); });
    drained.get_future().wait();
    return outcome;
  }

  // One line per outward call, in call order and prefixed by its kind, so a test can check the
  // first, the last or the whole sequence.
  std::vector<std::string> events;
  // The card shown while the note is being saved, and the one shown once it has an id. Each stays
  // empty when the step shows no such card.
  std::optional<MeetingFinishCard> savingCard, savedCard;
  // Null unless a test sets it, which stands for a computer with no cleaner: the step then only
  // removes fillers.
  std::shared_ptr<MeetingTranscriptCleaning> cleaner;
  // When set, the cleaner is asked of this local model instead.
  std::shared_ptr<LocalModelClient> model;
  // Counts the notesDidChange notifications: a save followed by a successful retitle gives 2.
  // Atomic, as the observer and the test may be on different threads.
  std::atomic<int> changes{0};

private:
  // These come before the public members below because members are initialised in declaration
  // order: the cache and settings need folder_, the key needs secrets_, and the step needs main_
  // and api_.
  fs::path folder_;
  SecretStore& secrets_;
  SerialQueue& main_;
  APIClient& api_;

public:
  SecretStoreCacheKey cacheKey{secrets_, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  NotesCacheManager cache{folder_ / "cache", cacheKey};
  SettingsStore settings{folder_ / "settings.json"};
  NotificationCenter notifications{main_};
  ScriptedPasteboard pasteboard;
  uint64_t observer =
      notifications.addObserver("notesDidChange", [this](const Notification&) { ++changes; });
  // Declared last, so it is built after everything it is handed and destroyed before it. The
  // braces fill its dependencies by position, so the order of the entries must match the
  // declaration.
  MeetingNoteStep step{{
      api_,
      cache,
      settings,
      notifications,
      &pasteboard,
      main_,
      Clock::system(),
      [this](std::function<void(MeetingNoteStep::Cleaner)> done) {
        // Both pointers are read when the step asks, not when the harness is built, so a test can
        // set either one after SetUp.
        if (model)
          return FoundationTranscriptCleaner::makeIfAvailable(model, std::move(done));
        done(cleaner);
      },
      [] { return std::string("Pat"); },
      [this](const std::string& line) { events.push_back("trace " + line); },
      [this](const std::string& t, const std::string& b) {
        events.push_back("notify " + t + " | " + b);
      },
      [this](const std::string& t, const std::string& d) {
        events.push_back("message " + t + " | " + d);
      },
      [this] { events.push_back("end recording session"); },
      [this](const MeetingFinishCard& card) { savingCard = card; },
      [this](const MeetingFinishCard& card) { savedCard = card; },
  }};
};

// There are no key points, so the card has to fall back on the decisions, and there are three of
// them to show that it stops at two.
std::shared_ptr<CannedCleaner> decisionsOnlyCleaner() {
  auto cleaner = std::make_shared<CannedCleaner>();
  cleaner->analysis.overview = "We agreed to ship.";
  cleaner->analysis.decisions = {"Ship Friday", "Freeze Thursday", "Demo Monday"};
  cleaner->analysis.fixes = {{"yes Friday", "yes, Friday"}};
  return cleaner;
}

TEST(MeetingNoteStepRules, DurationsPeopleAndFiles) {
  // The card rounds to the nearest minute while the silence message rounds down: 90 s is 1.5
  // minutes, giving "2 min" on the card but "1 min. " in the message, and 3599 s gives 60 and 59.
  struct DurationRow {
    double seconds;
    const char* card;
    const char* silentStart;
  };
  for (const auto& r : std::vector<DurationRow>{{0, "Under a minute", "0 min. "},
                                                {29, "Under a minute", "0 min. "},
                                                {30, "1 min", "0 min. "},
                                                {90, "2 min", "1 min. "},
                                                {3599, "60 min", "59 min. "}}) {
    SCOPED_TRACE(r.seconds);
    EXPECT_EQ(MeetingNoteStep::durationText(r.seconds), r.card);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the sentence free.
    EXPECT_EQ(MeetingNoteStep::silentDetail(r.seconds).rfind(r.silentStart, 0), 0u);
  }
  using P = MeetingFinishCard::Person;
  // The user comes first and at most five others follow, so F and G are dropped.
  const std::vector<std::string> seven = {"A", "B", "C", "D", "E", "F", "G"};
  EXPECT_EQ(MeetingNoteStep::people("Pat", seven, {}), (std::vector<P>{{0, "Pat", true, 0},
                                                                       {1, "A", false, 1},
                                                                       {2, "B", false, 2},
                                                                       {3, "C", false, 3},
                                                                       {4, "D", false, 4},
                                                                       {5, "E", false, 5}}));
  // Names found for the "You" and "Them" labels win over the given name and fill in for an empty
  // roster. Without them, the next case keeps "Pat" and shows the bare label "Them".
  EXPECT_EQ(MeetingNoteStep::people("Pat", {}, {{"You", "Patricia"}, {"Them", "Ann"}}),
            (std::vector<P>{{0, "Patricia", true, 0}, {1, "Ann", false, 1}}));
  EXPECT_EQ(MeetingNoteStep::people("Pat", {}, {}),
            (std::vector<P>{{0, "Pat", true, 0}, {1, "Them", false, 1}}));
  // The new ending replaces the track's extension instead of being added after it.
  EXPECT_EQ(MeetingNoteStep::siblingFile("/m/mic.m4a", "raw-transcript.txt"),
            "/m/mic.raw-transcript.txt");
  EXPECT_EQ(MeetingNoteStep::cardTitle(std::chrono::system_clock::now()).rfind("Meeting ", 0), 0u);
}

TEST(MeetingNoteStepRules, CompositionWithAndWithoutACleanup) {
  const std::string tidied = MeetingTranscriptCleanup::tidyLines(kBuilt);
  // Without this difference, the comparison below could not tell a tidied body from an untouched
  // one.
  ASSERT_NE(tidied, kBuilt); // the fillers are gone
  auto none = MeetingNoteStep::compose(kBuilt, std::nullopt);
  EXPECT_EQ(none.body, MeetingNoteDocument::compose(std::nullopt, tidied));
  EXPECT_FALSE(none.summary);
  EXPECT_FALSE(none.summaryComplete);

  MeetingCleanupOutcome outcome;
  // The "Um," is left in on purpose: compose must tidy a cleaned transcript too, not just the
  // built one.
  outcome.cleanedTranscript = "[00:01] 🙋 Pat: Um, we ship Friday.";
  outcome.slicesDone = outcome.slicesTotal = 1;
  auto empty = MeetingNoteStep::compose(kBuilt, outcome);
  EXPECT_FALSE(empty.summary);
  EXPECT_FALSE(empty.summaryComplete); // an empty summary goes to the backlog
  EXPECT_EQ(empty.body, MeetingTranscriptCleanup::tidyLines(outcome.cleanedTranscript));

  outcome.summary.overview = "Shipping.";
  outcome.summary.keyPoints = {"Ship Friday"};
  outcome.summary.decisions = {"Freeze Thursday"};
  outcome.speakerNames = {{"You", "Pat"}};
  // One slice of three is done, so the note gets its summary but does not count as complete.
  // Raising slicesDone to 3 further down is what makes it complete.
  outcome.slicesTotal = 3;
  auto partial = MeetingNoteStep::compose(kBuilt, outcome);
  ASSERT_TRUE(partial.summary);
  EXPECT_EQ(*partial.summary, outcome.summary.noteText());
  EXPECT_FALSE(partial.summaryComplete);
  EXPECT_EQ(partial.points, std::vector<std::string>{"Ship Friday"}); // key points first
  EXPECT_EQ(partial.speakerNames, outcome.speakerNames);
  // Position 0 means that the note opens with the summary.
  EXPECT_EQ(partial.body.find(*partial.summary), 0u);
  outcome.slicesDone = 3;
  EXPECT_TRUE(MeetingNoteStep::compose(kBuilt, outcome).summaryComplete);
}

class MeetingNoteStepTest : public test::BackendTest {
protected:
  void SetUp() override {
    // The base goes first, since the harness dereferences the client it sets up.
    BackendTest::SetUp();
    harness = std::make_unique<NoteStepHarness>(*client, store, main, folder.path());
  }
  void TearDown() override {
    // The harness refers to the base's client, store and queue, so it has to go before the base is
    // torn down.
    harness.reset();
    BackendTest::TearDown();
  }
  // Bodies are in order of arrival, so the size also tells how often the method was used.
  std::vector<std::string> notesRequests(const std::string& method) {
    std::vector<std::string> bodies;
    for (const auto& r : server.requests())
      if (r.method == method)
        bodies.push_back(r.body);
    return bodies;
  }
  // Under replyAlways this answers the PUT as well as the POST. The id is what the step should use
  // in the retitle path, the saved card and the summary backlog.
  static RecordingServer::Reply created(int id) {
    return {
        200,
        R"({"message":"ok","note":{"id":)" + std::to_string(id) +
            R"(,"user_id":5,"title":"t","transcript":"x","created_at":"2026-12-17T09:00:00Z"}})"};
  }
  std::string file(const char* extension) {
    return readWholeFile(MeetingNoteStep::siblingFile(folder.path() / "mic.m4a", extension))
        .value_or("<none>");
  }

  test::TempFolder folder;
  std::unique_ptr<NoteStepHarness> harness;
};

// A meeting whose note is made later (at the next start, from its kept tracks) is titled with
// the time it ran, not the time the note was made.
TEST_F(MeetingNoteStepTest, TheNoteIsTitledWithTheTimeTheMeetingRan) {
  server.replyAlways(created(43));
  auto in = harness->input();
  // 26 hours shifts the hour as well as the date, so the two titles compared at the end differ
  // whichever of them they show.
  const auto endedAt = std::chrono::system_clock::now() - std::chrono::hours(26);
  // The temporary stream closes at the end of this statement. The time is set only afterwards,
  // because a later write would replace it.
  std::ofstream(in.recording.micURL) << "audio";
  std::filesystem::last_write_time(
      in.recording.micURL,
      std::chrono::file_clock::from_sys(
          std::chrono::time_point_cast<std::chrono::system_clock::duration>(endedAt)));
  // The track's last write marks the end of the meeting, so the start is that time less the
  // duration: 26 hours and 90 seconds ago. The check allows a second for coarse file times.
  const WallTime began = MeetingNoteStep::meetingStart(in.recording, WallTime::clock::now());
  EXPECT_NEAR(std::chrono::duration<double>(endedAt - began).count(), 90, 1);
  auto outcome = harness->run(in);
  ASSERT_TRUE(outcome && outcome->ok());
  auto posts = notesRequests("POST");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Json::parse(posts[0])["title"], MeetingNoteStep::cardTitle(began));
  EXPECT_NE(MeetingNoteStep::cardTitle(began),
            MeetingNoteStep::cardTitle(std::chrono::system_clock::now()));

  // No track on disk: the length before now.
  MeetingCaptureService::Recording gone;
  gone.micURL = "/nonexistent/mic.m4a";
  gone.duration = 60;
  // The same value is passed in and compared against, so the result can be checked exactly.
  const WallTime now = std::chrono::system_clock::now();
  EXPECT_EQ(MeetingNoteStep::meetingStart(gone, now), now - std::chrono::seconds(60));
}

TEST_F(MeetingNoteStepTest, ACleanedMeetingIsSavedRetitledAndShownOnItsCard) {
  server.replyAlways(created(41));
  harness->cleaner = decisionsOnlyCleaner();
  auto session = std::make_shared<TitledSession>();
  session->now = "Launch planning";
  auto in = harness->input();
  in.session = session;
  // This differs from the session's live title, so the PUT and the saved card show which of the
  // two was used.
  in.titleAtStop = "Untitled call";
  in.sessionTask = std::make_shared<MeetingSessionTask>();
  // Completed beforehand, so nothing that waits for this task can hold up the step.
  in.sessionTask->complete();
  auto outcome = harness->run(in);
  ASSERT_TRUE(outcome && outcome->ok());

  EXPECT_EQ(file("managed-by-panel"), "session-7");
  EXPECT_EQ(file("raw-transcript.txt"), kBuilt);
  // The file has the fix but still the "Uh,": fillers are removed from the composed note, not from
  // the transcript file.
  EXPECT_NE(file("txt").find("Uh, yes, Friday works."), std::string::npos); // the cleaned one
  struct stat info {};
  ASSERT_EQ(::stat(MeetingNoteStep::siblingFile(folder.path() / "mic.m4a", "txt").c_str(), &info),
            0);
  // The mask leaves only the permission bits: read and write for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  auto posts = notesRequests("POST");
  ASSERT_EQ(posts.size(), 1u);
  auto body = Json::parse(posts[0]);
  // The note carries both versions: the transcript as built, and as enhanced_text the same
  // composed text that was copied.
  EXPECT_EQ(body["transcript"], kBuilt);
  EXPECT_EQ(body["workflow_type"], "meeting");
  EXPECT_FALSE(body.contains("category"));
  EXPECT_EQ(body["platform"], "linux");
  EXPECT_EQ(body["duration_seconds"], 90);
  EXPECT_EQ(body["timezone"], TimeZoneName::current());
  EXPECT_EQ(body["enhanced_text"], harness->pasteboard.string().value_or(""));
  EXPECT_NE(body["enhanced_text"].get<std::string>().find("Ship Friday"), std::string::npos);

  auto puts = notesRequests("PUT");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_TRUE(server.requests().back().target.ends_with("/api/notes/41"));
  EXPECT_EQ(Json::parse(puts[0])["title"], "Launch planning");
  // One change for the save and one for the retitle.
  EXPECT_EQ(harness->changes, 2);

  ASSERT_TRUE(harness->savingCard && harness->savedCard);
  // This card is shown before the server has given the note an id.
  EXPECT_FALSE(harness->savingCard->noteID);
  EXPECT_EQ(harness->savingCard->duration, "2 min");
  // No key points and three decisions: the first two decisions.
  EXPECT_EQ(harness->savingCard->points,
            (std::vector<std::string>{"Ship Friday", "Freeze Thursday"}));
  EXPECT_EQ(harness->savedCard->noteID, 41);
  EXPECT_EQ(harness->savedCard->title, "Launch planning");
  EXPECT_EQ(harness->events.back(), "notify Meeting transcript ready | Copied and saved to Notes.");
  // The summary was complete, so the note is not queued for another attempt.
  EXPECT_FALSE(harness->settings.integerList("meetingSummaryBacklog"));
}

TEST_F(MeetingNoteStepTest, TheLocalModelCleansAndSummarisesTheNote) {
  server.replyAlways(created(45));
  RecordingServer modelServer;
  // A second server plays the local model: it lists "tiny" as available and answers other requests
  // with the analysis as JSON text inside a chat completion.
  modelServer.script([](const RecordingServer::Recorded& r) {
    return r.target == "/v1/models"
               ? RecordingServer::modelList({"tiny"})
               : RecordingServer::chatCompletion(
                     R"({"fixes":[{"wrong":"yes Friday","right":"yes, Friday"}],"names":[],)"
                     R"("overview":"They agreed to ship.","keyPoints":["Ship Friday"],)"
                     R"("decisions":[],"actions":[]})");
  });
  HttpSession session;
  harness->model = LocalModelClient::make(session, main, pool, [&] {
    return LocalModelParameters{"http://127.0.0.1:" + std::to_string(modelServer.port()), "tiny"};
  });
  auto outcome = harness->run(harness->input());
  ASSERT_TRUE(outcome && outcome->ok());
  // The harness lives until TearDown, but the client's parameters refer to modelServer, a local of
  // this test, so the client is dropped while that still exists.
  harness->model.reset();
  EXPECT_EQ(file("raw-transcript.txt"), kBuilt);
  EXPECT_NE(file("txt").find("yes, Friday"), std::string::npos);
  const std::string body = harness->pasteboard.string().value_or("");
  // With a summary the note has two headed parts, and the summary comes first.
  EXPECT_EQ(body.find("Summary"), 0u) << body;
  EXPECT_NE(body.find("\n\nTranscript\n\n"), std::string::npos);
  EXPECT_EQ(harness->savedCard->points, std::vector<std::string>{"Ship Friday"});
  EXPECT_EQ(harness->events.front(), "trace cleanup slices=1/1 fixes=1 named=0");
  EXPECT_FALSE(harness->settings.integerList("meetingSummaryBacklog"));
}

TEST_F(MeetingNoteStepTest, WithoutACleanerTheTidiedTranscriptIsSavedAndQueuedForASummary) {
  server.replyAlways(created(42));
  auto outcome = harness->run(harness->input());
  ASSERT_TRUE(outcome && outcome->ok());
  // With no cleaning, the plain transcript file already holds the built text, so no separate raw
  // copy is written. The fillers are gone only from the pasteboard text.
  EXPECT_EQ(file("txt"), kBuilt);
  EXPECT_EQ(file("raw-transcript.txt"), "<none>");
  EXPECT_EQ(file("managed-by-panel"), "<none>");
  EXPECT_EQ(harness->pasteboard.string(), MeetingTranscriptCleanup::tidyLines(kBuilt));
  EXPECT_EQ(harness->events.front(),
            "trace cleanup skipped or nothing finished in time, fillers removed only");
  EXPECT_EQ(harness->settings.integerList("meetingSummaryBacklog"),
            std::optional(std::vector<std::int64_t>{42}));
  EXPECT_TRUE(notesRequests("PUT").empty()); // no live session: no retitling
  // The user and Ann.
  EXPECT_EQ(harness->savingCard->people.size(), 2u);
}

TEST_F(MeetingNoteStepTest, ASilentMicrophoneShowsNoCardButTheNoteIsSavedAndRetitled) {
  server.replyAlways(created(43));
  auto session = std::make_shared<TitledSession>();
  session->now = "Design review";
  auto in = harness->input(true);
  in.session = session;
  auto outcome = harness->run(in);
  ASSERT_TRUE(outcome && outcome->ok());
  // Silence suppresses both cards, but the save and the retitle below still happen.
  EXPECT_FALSE(harness->savingCard);
  EXPECT_FALSE(harness->savedCard);
  EXPECT_EQ(notesRequests("POST").size(), 1u);
  EXPECT_EQ(notesRequests("PUT").size(), 1u);
  const auto& e = harness->events;
  // These two events are looked up anywhere in the list; only the closing notification has a fixed
  // place.
  EXPECT_NE(std::find(e.begin(), e.end(), "end recording session"), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(),
                      "message Saved, but your side was not recorded | " +
                          MeetingNoteStep::silentDetail(90)),
            e.end());
  EXPECT_EQ(e.back(), "notify Your microphone recorded nothing | The transcript is saved, but "
                      "every line is attributed to the other side.");
}

TEST_F(MeetingNoteStepTest, AFailedRetitleIsIgnoredAndAFailedSaveKeepsTheTranscript) {
  server.script([](const RecordingServer::Recorded& r) {
    return r.method == "PUT" ? RecordingServer::Reply{500, R"({"error":"down"})"} : created(44);
  });
  auto session = std::make_shared<TitledSession>();
  session->now = "Budget";
  auto in = harness->input();
  in.session = session;
  auto outcome = harness->run(in);
  ASSERT_TRUE(outcome && outcome->ok());
  EXPECT_EQ(harness->changes, 1); // only the save
  // The card takes the live title even though the server refused the retitle.
  EXPECT_EQ(harness->savedCard->title, "Budget");
  for (const auto& event : harness->events)
    EXPECT_EQ(event.rfind("message ", 0), std::string::npos) << event;

  server.replyAlways({500, R"({"error":"down"})"});
  // The harness is used again, so the first run's events must go before the whole list is
  // compared.
  harness->events.clear();
  outcome = harness->run(harness->input());
  // A failed save still ends the step successfully, since the transcript is on disk and copied.
  // The user learns of it through the message event.
  ASSERT_TRUE(outcome && outcome->ok());
  EXPECT_EQ(
      harness->events,
      (std::vector<std::string>{
          "trace cleanup skipped or nothing finished in time, fillers removed only",
          "end recording session", "trace recording finished",
          "message Transcript kept on this computer | Saving to Notes failed. The transcript is "
          "copied and stored with the original audio in ~/.local/share/Orvindle/Meetings."}));
  EXPECT_EQ(harness->pasteboard.string(), MeetingTranscriptCleanup::tidyLines(kBuilt));
}

TEST_F(MeetingNoteStepTest, AnUnwritableTranscriptFailsBeforeAnythingIsSent) {
  // A folder where the transcript should go: the write fails even for the super-user.
  fs::create_directories(folder.path() / "mic.txt" / "inside");
  auto outcome = harness->run(harness->input());
  ASSERT_TRUE(outcome);
  ASSERT_FALSE(outcome->ok());
  EXPECT_NE(ErrorText::of(outcome->error()).find("Could not write the transcript \"mic.txt\""),
            std::string::npos);
  // Writing the file comes before the request, the copy and the card, so a failure there leaves
  // none of them behind.
  EXPECT_EQ(server.count(), 0u);
  EXPECT_FALSE(harness->pasteboard.string());
  EXPECT_FALSE(harness->savingCard);
}

// Against the real backend executable.
class MeetingNoteStepServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Port 0 lets the system pick a free one, which is then read from the child, so parallel runs
    // do not collide. The small Argon2 costs keep password hashing at sign-up quick.
    child = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (folder.path() / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        folder.path());
    auto port = child->waitForPort();
    // A failure here also stops the test body from running, which would otherwise use a null
    // harness.
    ASSERT_TRUE(port) << child->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + ServerConfig::basePath;
    api = std::make_unique<APIClient>(c, keychain, pool, main);
    harness = std::make_unique<NoteStepHarness>(*api, secrets, main, folder.path());
  }
  // Creates the account and puts its token in the keychain given to the client. A test that
  // expects a saved note must call this before run().
  void signUp() {
    std::promise<Outcome<AuthResponse>> signedUp;
    api->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"pat@example.com", "Passw0rd", std::string("Pat"), true},
        [&](Outcome<AuthResponse> r) { signedUp.set_value(r); }, false);
    auto auth = signedUp.get_future().get();
    // An assertion in a helper returns from the helper alone; the calling test is marked failed
    // but carries on.
    ASSERT_TRUE(auth.ok()) << APIClient::describe(auth.error());
    keychain.save(auth.value().token, KeychainManager::tokenKey);
    userId = auth.value().user.id;
  }
  // A failed listing also comes back as an empty list.
  std::vector<Note> storedNotes() {
    std::promise<Outcome<NotesResponse>> listed;
    api->get<NotesResponse>("/api/notes", [&](Outcome<NotesResponse> r) { listed.set_value(r); });
    auto reply = listed.get_future().get();
    return reply.ok() ? reply.value().notes : std::vector<Note>{};
  }

  // There is no TearDown, so this order matters: destruction runs backwards, taking the harness
  // before the client, the client before its queue and workers, and the server before the folder
  // with its database.
  test::TempFolder folder;
  std::unique_ptr<test::ServerProcess> child;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  WorkerPool pool{2};
  SerialQueue main{"note-main"};
  std::unique_ptr<APIClient> api;
  std::unique_ptr<NoteStepHarness> harness;
  int64_t userId = 0;
};

TEST_F(MeetingNoteStepServerTest, TheNoteIsStoredRetitledAndItsSourceKeptOwnerOnly) {
  signUp();
  auto session = std::make_shared<TitledSession>();
  session->now = "Quarterly review";
  auto in = harness->input();
  in.session = session;
  auto outcome = harness->run(in);
  ASSERT_TRUE(outcome && outcome->ok());
  auto notes = storedNotes();
  ASSERT_EQ(notes.size(), 1u);
  // The server's own copy has the new title, so both the save and the later retitle reached the
  // database.
  EXPECT_EQ(notes[0].title, "Quarterly review");
  EXPECT_EQ(notes[0].workflowType, "meeting");
  EXPECT_FALSE(notes[0].category);
  EXPECT_EQ(notes[0].transcript, kBuilt);
  EXPECT_EQ(notes[0].enhancedText, harness->pasteboard.string());
  ASSERT_TRUE(harness->savedCard);
  EXPECT_EQ(harness->savedCard->noteID, notes[0].id);

  // The source is read back from a local file kept per user, which is why the id from sign-up is
  // needed.
  const auto sources = harness->cache.sourcesFileURL(userId);
  struct stat info {};
  ASSERT_EQ(::stat(sources.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // The cache fills in the source on notes fetched from the server; "Firefox" is the value set by
  // input().
  auto applied = harness->cache.applyingSources(notes);
  EXPECT_EQ(applied[0].sourceApp, "Firefox");
}

TEST_F(MeetingNoteStepServerTest, WithoutATokenNothingIsSaved) {
  auto outcome = harness->run(harness->input());
  ASSERT_TRUE(outcome && outcome->ok());
  EXPECT_EQ(harness->events.back().rfind("message Transcript kept on this computer | ", 0), 0u);
  EXPECT_FALSE(harness->savedCard);
  // Signing up comes after the run on purpose: earlier, it would have supplied the token. It is
  // needed now because listing notes takes an account.
  signUp();
  EXPECT_TRUE(storedNotes().empty());
}

} // namespace
} // namespace orv

// Re-formatting a finished recording against a recording backend on 127.0.0.1: the prepared
// results of the five offered output types, the choices of the customise sheet, and the reset
// of every new recording.
#include "ReformatterFixture.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/notes/recording/UserRole.h"

#include <atomic>
#include <set>

namespace orv {
namespace {

using test::RecordingServer;
using Json = nlohmann::json;
using Prepared = RecordingReformatter::Prepared;
using T = OutputType;

constexpr const char* transcript = "um so the deck needs fixing before friday";

class RecordingReformatterTest : public test::ReformatterTest {
protected:
  // Answers "<pocket type> version", titled "<pocket type> title" unless `titled` is false,
  // after `delayMs`.
  static RecordingServer::Reply byPocket(const RecordingServer::Recorded& r, bool titled = true,
                                         int delayMs = 0) {
    if (delayMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    const std::string pocket = bodyOf(r)["pocket_type"];
    return enhanced(pocket + " version", titled ? std::optional(pocket + " title") : std::nullopt);
  }
  void prepareAll() {
    reformatter->customise();
    ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }));
  }
};

TEST_F(RecordingReformatterTest, EachOutputTypeSendsItsPocketType) {
  const std::map<PocketType, std::set<T>> table = {
      {PocketType::meeting, {T::openHomeReport, T::workshopRecap, T::meetingMinutes}},
      {PocketType::email, {T::propertyFollowUp, T::prospectFollowUp, T::quoteFollowUp, T::email}},
      {PocketType::list, {T::calendarEvent, T::quickList, T::taskReminder}},
  };
  int notes = 0;
  for (T type : allCases<OutputType>()) {
    PocketType expected = PocketType::note;
    for (const auto& [pocket, types] : table)
      if (types.count(type))
        expected = pocket;
    notes += expected == PocketType::note;
    EXPECT_EQ(RecordingReformatter::pocketForOutputType(type), expected) << rawValue(type);
  }
  EXPECT_EQ(notes, 25);

  // Output types of one pocket type send the same request: the type itself never travels.
  settings->set("userName", std::string("Ann"));
  auto requestFor = [&](T type) {
    return reformatter->request(transcript, RecordingReformatter::pocketForOutputType(type));
  };
  EXPECT_EQ(requestFor(T::meetingMinutes), requestFor(T::workshopRecap));
  EXPECT_EQ(requestFor(T::cleanNote), requestFor(T::caseNote));
  const EnhanceRequest r = requestFor(T::cleanNote);
  EXPECT_EQ(r.text, transcript);
  EXPECT_EQ(r.pocketType, "note");
  EXPECT_EQ(r.industry, "everyday");
  EXPECT_EQ(r.userName, "Ann");
  EXPECT_EQ(r.writingStyle,
            AppStyleGuide::enhanceInstructions(PocketType::note, std::nullopt, *settings));
  EXPECT_FALSE(r.customPrompt);
  EXPECT_FALSE(r.cleanupOnly);
}

TEST_F(RecordingReformatterTest, OpeningTheSheetPreparesTheFivePicksAtOnce) {
  settings->set(userRoleKey, std::string("tradie"));
  // Each reply waits until all five requests are in flight, then 300 ms more.
  std::atomic<bool> together = true;
  server.script([&](const RecordingServer::Recorded& r) {
    if (!server.waitFor(5, 5))
      together = false;
    return byPocket(r, true, 300);
  });
  finish(transcript, "Deck");
  reformatter->customise();
  EXPECT_TRUE(reformatter->showCustomiseSheet());
  ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }));
  EXPECT_TRUE(together);

  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 5u);
  std::multiset<std::string> pockets;
  for (const auto& r : sent) {
    EXPECT_TRUE(r.target.ends_with("/api/enhance")) << r.target;
    const Json body = bodyOf(r);
    EXPECT_EQ(body["text"], transcript);
    EXPECT_EQ(body["industry"], "everyday");
    EXPECT_TRUE(body.contains("writing_style"));
    EXPECT_FALSE(body.contains("custom_prompt"));
    EXPECT_FALSE(body.contains("cleanup_only"));
    EXPECT_FALSE(body.contains("user_name")); // no "userName" stored
    pockets.insert(body["pocket_type"]);
  }
  EXPECT_EQ(pockets, (std::multiset<std::string>{"note", "email", "email", "meeting", "list"}));
  const std::map<std::string, Prepared> expected = {
      {"job_site_log", {"note version", "note title"}},
      {"quote_follow_up", {"email version", "email title"}},
      {"email", {"email version", "email title"}},
      {"meeting_minutes", {"meeting version", "meeting title"}},
      {"quick_list", {"list version", "list title"}},
  };
  EXPECT_EQ(reformatter->preProcessedResults(), expected);
  // Preparing changes nothing on the screen.
  EXPECT_EQ(screen.editableText, transcript);
  EXPECT_FALSE(pasteboard.current);
}

TEST_F(RecordingReformatterTest, APreparedPickAppliesAtOnceWithoutARequest) {
  server.script([](const RecordingServer::Recorded& r) { return byPocket(r); });
  finish(transcript, "Deck");
  prepareAll();
  ASSERT_EQ(server.count(), 5u);

  reformatter->chooseOutputType(T::email);
  EXPECT_FALSE(reformatter->showCustomiseSheet());
  EXPECT_TRUE(reformatter->isEnhancingInline());
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(server.count(), 5u);
  EXPECT_EQ(screen.editableText, "email version");
  EXPECT_EQ(screen.editableTitle, "email title");
  EXPECT_EQ(screen.done,
            (RecordingReformatter::DoneState{transcript, "email version", "email title"}));
  EXPECT_EQ(pasteboard.current, "email version");
  EXPECT_EQ(screen.copiedShown, 1);

  // With auto-copy off the pasteboard is left alone.
  settings->set("autoCopyEnabled", false);
  reformatter->chooseOutputType(T::cleanNote);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(screen.editableText, "note version");
  EXPECT_EQ(pasteboard.writes, std::vector<std::string>{"email version"});
  EXPECT_EQ(server.count(), 5u);
}

TEST_F(RecordingReformatterTest, APickBeforeItsResultSendsItsOwnRequest) {
  // The preparation's five replies hang until released; later requests answer at once.
  std::atomic<int> stalled = 0;
  server.script([&](const RecordingServer::Recorded& r) {
    if (stalled < 5) {
      ++stalled;
      auto reply = byPocket(r);
      reply.stall = true;
      return reply;
    }
    return enhanced("own request", std::nullopt);
  });
  finish(transcript, "Deck");
  reformatter->customise();
  ASSERT_TRUE(waitUntil([&] { return stalled == 5; }));
  reformatter->chooseOutputType(T::meetingMinutes);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(server.count(), 6u);
  EXPECT_EQ(bodyOf(server.requests()[5])["pocket_type"], "meeting");
  EXPECT_EQ(screen.editableText, "own request");
  EXPECT_EQ(screen.editableTitle, "Deck"); // no title came back: the done state's is kept
  EXPECT_EQ(screen.done->title, "Deck");
  // The own result is not cached.
  EXPECT_TRUE(reformatter->preProcessedResults().empty());

  // The late prepared results only fill the cache.
  server.release();
  ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }));
  EXPECT_EQ(reformatter->preProcessedResults().size(), 5u);
  EXPECT_EQ(reformatter->preProcessedResults().at("meeting_minutes").text, "meeting version");
  EXPECT_EQ(screen.editableText, "own request");
}

TEST_F(RecordingReformatterTest, FailedOrEmptyPreparationsLeaveNoEntry) {
  // Role "other": email, clean note, meeting minutes, quick list, task reminder.
  server.script([](const RecordingServer::Recorded& r) {
    const std::string pocket = bodyOf(r)["pocket_type"];
    if (pocket == "meeting")
      return RecordingServer::Reply{400, R"({"error":"bad request"})"};
    if (pocket == "list")
      return enhanced("");
    return byPocket(r);
  });
  finish(transcript);
  prepareAll();
  std::set<std::string> keys;
  for (const auto& [key, value] : reformatter->preProcessedResults())
    keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{"email", "clean_note"}));

  // Opening the sheet again prepares nothing once a result is stored.
  reformatter->dismissCustomiseSheet();
  reformatter->customise();
  clock.runPending();
  EXPECT_EQ(server.count(), 5u);
  // A type without an entry sends its own request.
  reformatter->chooseOutputType(T::meetingMinutes);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(server.count(), 6u);
}

// (The test server keeps a thread per open connection, so each of these stays within ten.)
TEST_F(RecordingReformatterTest, APreparationThatStoredNothingRunsAgain) {
  std::atomic<bool> fail = true;
  server.script([&](const RecordingServer::Recorded& r) {
    return fail ? RecordingServer::Reply{400, "{}"} : byPocket(r);
  });
  finish(transcript);
  prepareAll();
  EXPECT_TRUE(reformatter->preProcessedResults().empty());
  const auto failed = reformatter->preProcessingTask();

  // Every request failed: the next opening prepares the five again.
  fail = false;
  prepareAll();
  EXPECT_GT(reformatter->preProcessingTask()->serial, failed->serial);
  EXPECT_EQ(reformatter->preProcessedResults().size(), 5u);
  EXPECT_EQ(server.count(), 10u);
}

TEST_F(RecordingReformatterTest, OpeningAgainBeforeAnythingIsStoredStartsASecondPreparation) {
  server.script([](const RecordingServer::Recorded& r) { return byPocket(r); });
  finish(transcript);
  reformatter->customise();
  const auto first = reformatter->preProcessingTask();
  // The first one's answers wait on the main executor: nothing is stored yet.
  ASSERT_TRUE(waitUntil([this] { return clock.pendingTasks() >= 5; }));
  reformatter->customise();
  ASSERT_TRUE(server.waitFor(10));
  EXPECT_NE(reformatter->preProcessingTask(), first);
  EXPECT_GT(reformatter->preProcessingTask()->serial, first->serial);
  EXPECT_EQ(first->pending, 5);
  ASSERT_TRUE(pumpUntil([&] { return preparationDone() && first->pending == 0; }));
  EXPECT_EQ(reformatter->preProcessedResults().size(), 5u);
  EXPECT_EQ(server.count(), 10u);
}

TEST_F(RecordingReformatterTest, ANewRecordingNeverReceivesAnEarlierResult) {
  server.script([](const RecordingServer::Recorded& r) {
    const std::string text = bodyOf(r)["text"];
    return enhanced("from: " + text, std::string("T"));
  });
  finish(transcript, "Old");
  reformatter->customise();
  // Every answer is back and waiting on the main executor when the next recording starts.
  ASSERT_TRUE(server.waitFor(5));
  ASSERT_TRUE(waitUntil([this] { return clock.pendingTasks() >= 5; }));
  EXPECT_TRUE(reformatter->preProcessedResults().empty());
  reformatter->resetForNewRecording();
  finish("second take");
  clock.runPending();
  EXPECT_TRUE(reformatter->preProcessedResults().empty());
  EXPECT_FALSE(reformatter->preProcessingTask());

  // A re-formatting answered after the reset is not applied either.
  reformatter->chooseOutputType(T::taskReminder);
  clock.runPending(); // sends the request
  ASSERT_TRUE(server.waitFor(6));
  ASSERT_TRUE(waitUntil([this] { return clock.pendingTasks() >= 1; }));
  reformatter->resetForNewRecording();
  finish("third take", "Third");
  clock.runPending();
  EXPECT_EQ(screen.editableText, "third take");
  EXPECT_EQ(screen.done->enhanced, "third take");
  EXPECT_FALSE(reformatter->isEnhancingInline());
  EXPECT_FALSE(pasteboard.current);

  // The new recording's first opening prepares from its own transcript.
  reformatter->customise();
  ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }));
  EXPECT_EQ(reformatter->preProcessedResults().at("email").text, "from: third take");
  EXPECT_EQ(server.count(), 11u);
}

TEST_F(RecordingReformatterTest, ATemplateSendsItsPromptAndBypassesTheCache) {
  server.script([](const RecordingServer::Recorded& r) { return byPocket(r, false); });
  finish(transcript, std::nullopt);
  screen.editableTitle = "typed title";
  screen.editableText = "the user's own edit";
  prepareAll();
  const size_t prepared = reformatter->preProcessedResults().size();

  NoteTemplate chosen{"8F2C1A4E-5B6D-4E7F-9A0B-000000000001", "Stand-up",
                      "Yesterday:\nToday:", "Work", 0};
  for (const std::string prompt : {"Yesterday:\nToday:", ""}) {
    SCOPED_TRACE(prompt);
    chosen.prompt = prompt;
    reformatter->chooseTemplate(chosen);
    ASSERT_TRUE(pumpUntilIdle());
    const Json body = bodyOf(server.requests().back());
    EXPECT_EQ(body["custom_prompt"], "Format the output using this template structure:\n" + prompt);
    EXPECT_EQ(body["pocket_type"], "note");
    EXPECT_EQ(body["text"], transcript); // the plain transcript, not the edit
    EXPECT_EQ(screen.editableText, "note version");
    // No title anywhere: what the user typed stays.
    EXPECT_EQ(screen.editableTitle, "typed title");
    EXPECT_EQ(screen.done, (RecordingReformatter::DoneState{transcript, "note version", {}}));
  }
  EXPECT_EQ(server.count(), 7u);
  EXPECT_EQ(reformatter->preProcessedResults().size(), prepared);
}

TEST_F(RecordingReformatterTest, AFailedReformattingChangesNothingAndReenablesCustomise) {
  captureLog();
  server.replyAlways({400, R"({"error":"nope"})"});
  finish(transcript, "Deck");
  screen.editableText = "edited";
  const auto before = screen;

  struct Case {
    std::function<void()> choose;
    std::string line;
  };
  const NoteTemplate chosen{"8F2C1A4E-5B6D-4E7F-9A0B-000000000002", "T", "p", "c", 0};
  const std::vector<Case> cases = {
      {[&] { reformatter->chooseOutputType(T::fileNote); }, "Customise enhancement failed: "},
      {[&] { reformatter->chooseTemplate(chosen); }, "Template enhancement failed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    c.choose();
    // Busy: "Customise" does nothing.
    reformatter->customise();
    EXPECT_FALSE(reformatter->showCustomiseSheet());
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(screen.done, before.done);
    EXPECT_EQ(screen.editableText, "edited");
    EXPECT_EQ(screen.editableTitle, "Deck");
    EXPECT_FALSE(pasteboard.current);
    const auto lines = takeLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    // The screen says why.
    ASSERT_FALSE(screen.failures.empty());
    EXPECT_NE(lines[0].find(screen.failures.back()), std::string::npos) << lines[0];
    screen.failures.clear();
    reformatter->customise();
    EXPECT_TRUE(reformatter->showCustomiseSheet());
    reformatter->dismissCustomiseSheet();
    ASSERT_TRUE(pumpUntil([this] { return preparationDone(); }));
  }
}

// A backend without a language model sends the text back as it came: nothing was rewritten,
// which the screen says, and no such answer is kept as prepared.
TEST_F(RecordingReformatterTest, TheTranscriptSentBackUnchangedIsAFailure) {
  server.script([](const RecordingServer::Recorded& r) {
    return enhanced(bodyOf(r)["text"].get<std::string>() + "\n", std::nullopt);
  });
  finish(transcript, "Deck");
  screen.editableText = "edited";
  const auto before = screen;
  prepareAll();
  EXPECT_TRUE(reformatter->preProcessedResults().empty());
  const NoteTemplate chosen{"8F2C1A4E-5B6D-4E7F-9A0B-000000000002", "T", "p", "c", 0};
  for (auto choose :
       std::vector<std::function<void()>>{[&] { reformatter->chooseOutputType(T::email); },
                                          [&] { reformatter->chooseTemplate(chosen); }}) {
    choose();
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_FALSE(reformatter->showCustomiseSheet());
    EXPECT_EQ(screen.done, before.done);
    EXPECT_EQ(screen.editableText, "edited");
    EXPECT_EQ(screen.editableTitle, "Deck");
    ASSERT_EQ(screen.failures.size(), 1u);
    EXPECT_EQ(screen.failures.back(), RecordingReformatter::unchangedText);
    screen.failures.clear();
  }
  // A rewrite that keeps the words but brings a title is a result.
  EXPECT_FALSE(RecordingReformatter::isUnchanged({transcript, "Deck fix"}, transcript));
  EXPECT_FALSE(RecordingReformatter::isUnchanged({"The deck needs fixing.", {}}, transcript));
  EXPECT_TRUE(RecordingReformatter::isUnchanged({std::string(" ") + transcript, {}}, transcript));
}

TEST_F(RecordingReformatterTest, NothingIsPreparedOutsideAFinishedRecording) {
  reformatter->customise();
  EXPECT_TRUE(reformatter->showCustomiseSheet());
  finish("");
  reformatter->customise();
  clock.runPending();
  EXPECT_FALSE(reformatter->preProcessingTask());
  EXPECT_EQ(server.count(), 0u);
}

} // namespace
} // namespace orv

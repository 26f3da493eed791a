// The note screen's model against a recording HTTP server on 127.0.0.1, with time driven by a
// manual clock that is also the main executor.
#include "app/notes/detail/NoteDetailModel.h"

#include "app/backend/NotesService.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/dictation/corrections/HunspellSpellChecker.h"
#include "app/meetings/actions/ActionsService.h"
#include "app/meetings/actions/MeetingActionExtractor.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/http/TransportError.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <thread>

namespace orv {
namespace {

using test::RecordingServer;
using Json = nlohmann::json;
using Status = NoteDetailModel::AutoSaveStatus;

// Transcript and enhanced text differ in their capital and full stop, so a test can tell which
// version it got.
Note plainNote(int64_t id = 7) {
  Note n;
  n.id = id;
  n.userId = 5;
  n.title = "Groceries";
  n.transcript = "buy milk and eggs";
  n.enhancedText = "Buy milk and eggs.";
  n.createdAt = "2026-03-05T14:07:00Z";
  return n;
}

// Without enhanced text, so the page works from the transcript. That transcript is short, which
// keeps the follow-up search from asking for an extraction.
Note meetingNote(int64_t id = 9) {
  Note n = plainNote(id);
  n.title = "Standup";
  n.workflowType = "meeting";
  n.transcript = "[00:01] 🙋 You: We ship Friday.\n\n[00:05] 👥 Them: Friday works.";
  n.enhancedText.reset();
  return n;
}

// Writes the backend's answer out field by field. The update time is later than the creation time,
// and the enhanced text is left out when the note has none.
RecordingServer::Reply savedReply(const Note& note) {
  Json j = {{"message", "ok"},
            {"note",
             {{"id", note.id},
              {"user_id", note.userId},
              {"title", note.title},
              {"transcript", note.transcript},
              {"created_at", note.createdAt},
              {"updated_at", "2026-03-05T15:00:00Z"}}}};
  if (note.enhancedText)
    j["note"]["enhanced_text"] = *note.enhancedText;
  return {200, j.dump()};
}

// `note_id` is 9, the default id of meetingNote(). Id 1 gets the quote "q1", so title and quote
// together tell the items apart.
Json actionItem(int id, const std::string& title) {
  return {{"id", id}, {"note_id", 9}, {"title", title}, {"quote", "q" + std::to_string(id)}};
}

// A tiny dictionary that knows a handful of words: everything else is flagged.
std::unique_ptr<HunspellSpellChecker> tinyChecker(const std::filesystem::path& dir) {
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // checker reads it.
  std::ofstream(dir / "tiny.aff") << "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n";
  const char* words[] = {"the", "we", "said", "and", "this", "is", "note", "with", "words"};
  std::ofstream dic(dir / "tiny.dic");
  // A Hunspell dictionary starts with its number of words, one word per line after it.
  dic << std::size(words) << "\n";
  for (const char* w : words)
    dic << w << "\n";
  // Closed here to write out the buffered words, because the checker opens the file on the next
  // line.
  dic.close();
  return std::make_unique<HunspellSpellChecker>(dir / "tiny.aff", dir / "tiny.dic", "en_TEST");
}

// Builds the model with real services over a scripted server and records what it reports: replaced
// and removed notes, steps back, leave failures and calendar searches. The manual clock decides
// when timers fire, while replies arrive in real time, so tests use advanceSeconds() for the first
// and pumpUntil() for the second.
class NoteDetailModelTest : public test::BackendTest {
protected:
  void SetUp() override {
    BackendTest::SetUp();
    client = std::make_unique<APIClient>(APIClient::Configuration{server.base(), {}, {}}, keychain,
                                         pool, clock);
    notes = std::make_unique<NotesService>(*client);
    actions = std::make_unique<ActionsService>(*client);
    // Owned by the fixture and not by the model, as the container of the screens does it, so a
    // leave save can finish after the model is gone.
    leaveSaves = std::make_unique<NoteLeaveSaves>(NoteLeaveSaves::Dependencies{
        *client, cache, clock, [this](const Note& n) { replaced.push_back(n); },
        [this](const std::string& m) { leaveFailures.push_back(m); }});
    server.script([this](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
      if (r.method == "PUT" || r.method == "DELETE") {
        // The answer is note 7 with the sent title and text, whichever id the request named.
        Note saved = plainNote();
        auto body = Json::parse(r.body.empty() ? "{}" : r.body);
        if (body.contains("enhanced_text"))
          saved.enhancedText = body["enhanced_text"];
        if (body.contains("title"))
          saved.title = body["title"];
        // `nextReply` is copied and not used up: it answers each PUT and DELETE until replyWith()
        // changes it.
        std::lock_guard lock(replyMutex);
        RecordingServer::Reply reply = nextReply ? *nextReply : savedReply(saved);
        return reply;
      }
      // The list of open items and the extraction share this answer, since both paths hold
      // "/api/actions".
      if (r.target.find("/api/actions") != std::string::npos)
        return {200, Json{{"actions", actionItems}}.dump()};
      return {404, "{}"};
    });
  }
  void TearDown() override {
    // Held replies are let go first, so nothing is left waiting. The model goes before
    // `leaveSaves`, which it refers to.
    server.release();
    model.reset();
    leaveSaves.reset();
    client.reset(); // its last completions post to the clock, which goes first
    BackendTest::TearDown();
  }

  // Can be called again within a test. The new model then takes the old one's place without
  // disappear() being called, so no leave save starts.
  void open(Note note) {
    model = std::make_unique<NoteDetailModel>(
        note, [this] { ++backs; },
        NoteDetailModel::Dependencies{
            *client, *notes, *actions, cache, *app.state, defaults, tabs, *leaveSaves, clock, pool,
            &pasteboard, [this] { return checker.get(); },
            [this](const Note& n) { replaced.push_back(n); },
            [this](int64_t id) { removed.push_back(id); }, [this] { ++connectedApps; },
            [this](const std::string& text, auto done) {
              // Answers within the call itself, with whatever `eventsAnswer` holds at that moment.
              searched.push_back(text);
              done(eventsAnswer);
            }});
    model->appear();
    // Moves past the opening phase, so the test's edits come after the fields were filled.
    clock.advanceSeconds(NoteDetailModel::initialLoadTime);
  }

  // Runs the main executor until `done` holds: the replies come over a real socket.
  bool pumpUntil(const std::function<bool()>& done) {
    // 2000 rounds of 5 ms give up after about ten seconds of real time. The manual time isn't
    // advanced here, so timers still ahead stay ahead.
    for (int i = 0; i < 2000; ++i) {
      clock.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Keeps the order of arrival, so back() is the latest request of that method.
  std::vector<RecordingServer::Recorded> requests(const std::string& method) {
    std::vector<RecordingServer::Recorded> out;
    for (auto& r : server.requests())
      if (r.method == method)
        out.push_back(r);
    return out;
  }
  static std::set<std::string> keys(const std::string& body) {
    std::set<std::string> out;
    // Held in a variable because items() refers to the object and would outlive a temporary.
    const Json parsed = Json::parse(body);
    for (auto& [k, v] : parsed.items())
      out.insert(k);
    return out;
  }
  // Passing nothing goes back to the answer that echoes the sent fields.
  void replyWith(std::optional<RecordingServer::Reply> reply) {
    std::lock_guard lock(replyMutex);
    nextReply = std::move(reply);
  }

  ManualClock clock;
  testing::TestAppState app{clock, "orv-note-detail-model"};
  // Declared before the cache, the settings and the checker, whose files lie in it, so it is
  // removed after they are gone.
  test::TempFolder folder;
  SecretStoreCacheKey cacheKey{store, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  NotesCacheManager cache{folder.path() / "cache", cacheKey};
  SettingsStore defaults{folder.path() / "settings.json"};
  std::unique_ptr<NotesService> notes;
  std::unique_ptr<ActionsService> actions;
  FollowUpTabsModel tabs{[](const MeetingAction&) { return MeetingActionRunner::Draft{}; }};
  ScriptedPasteboard pasteboard;
  // Built once for the fixture; the model gets it through a function that returns the pointer.
  std::unique_ptr<HunspellSpellChecker> checker = tinyChecker(folder.path());
  std::vector<Note> replaced;
  std::vector<int64_t> removed;
  std::vector<std::string> leaveFailures;
  int backs = 0, connectedApps = 0;
  std::vector<std::string> searched;
  Outcome<std::vector<ExtractedCalendarEvent>> eventsAnswer =
      Outcome<std::vector<ExtractedCalendarEvent>>::success({});
  std::unique_ptr<NoteLeaveSaves> leaveSaves;
  std::unique_ptr<NoteDetailModel> model;
  std::mutex replyMutex;
  std::optional<RecordingServer::Reply> nextReply;
  Json actionItems = Json::array();
};

// Each edit starts the two seconds again. The last edit comes at 10 s, so the only save must start
// at 12 s and carry the last text.
TEST_F(NoteDetailModelTest, TypingForTenSecondsSendsOneSaveTwoSecondsAfterTheLastEdit) {
  open(plainNote());
  clock.advanceSeconds(5); // opening fills the fields and sends nothing
  EXPECT_FALSE(model->hasChanges());
  EXPECT_EQ(server.count(), 0u);

  for (int t = 0; t <= 10; ++t) {
    // At t = 0 the text already differs from the stored one by its missing full stop, so the first
    // round counts as an edit too.
    model->setEditText("Buy milk and eggs" + std::string(t, '!'));
    // The last round stops at 11.9 s, a tenth before the save is due.
    clock.advanceSeconds(t < 10 ? 1 : 1.9);
    EXPECT_EQ(model->autoSaveStatus(), Status::idle) << t;
  }
  EXPECT_EQ(server.count(), 0u);
  clock.advanceSeconds(0.1); // t = 12 s
  EXPECT_EQ(model->autoSaveStatus(), Status::saving);
  ASSERT_TRUE(pumpUntil([&] { return model->autoSaveStatus() == Status::saved; }));
  auto puts = requests("PUT");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_TRUE(puts[0].target.ends_with("/api/notes/7")) << puts[0].target;
  // Ten exclamation marks, the text of the round t = 10.
  EXPECT_EQ(Json::parse(puts[0].body)["enhanced_text"], "Buy milk and eggs!!!!!!!!!!");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].enhancedText, "Buy milk and eggs!!!!!!!!!!");
  EXPECT_FALSE(model->hasChanges());
  // The saved mark goes back to idle after two seconds, and no further request follows.
  clock.advanceSeconds(2);
  EXPECT_EQ(model->autoSaveStatus(), Status::idle);
  EXPECT_EQ(server.count(), 1u);
}

// A save must not blank a title or a text: an emptied field is left out of the body. A meeting
// note sends its title but not its text, even when both were edited.
TEST_F(NoteDetailModelTest, SaveBodiesCarryOnlyWhatTheNoteKindAllows) {
  struct Row {
    const char* name;
    Note note;
    std::string title, text;
    std::set<std::string> keys;
  };
  Note meeting = meetingNote();
  std::vector<Row> rows = {
      {"plain, empty title", plainNote(), "", "New body", {"enhanced_text", "timezone"}},
      {"plain, empty body", plainNote(), "Groceries 2", "", {"title", "timezone"}},
      {"meeting, title edit",
       meeting,
       "Weekly standup",
       meeting.transcript + " more",
       {"title", "timezone"}},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The server keeps the requests of earlier rows, so the count starts from here.
    const size_t before = requests("PUT").size();
    open(row.note);
    model->setEditTitle(row.title);
    model->setEditText(row.text);
    // The two seconds after which the autosave sends.
    clock.advanceSeconds(2);
    ASSERT_TRUE(pumpUntil([&] { return model->autoSaveStatus() == Status::saved; }));
    auto puts = requests("PUT");
    ASSERT_EQ(puts.size(), before + 1);
    EXPECT_EQ(keys(puts.back().body), row.keys);
  }
}

// The same failure is silent when the autosave meets it and shown when the user pressed save. In
// both cases the edit stays marked as unsaved.
TEST_F(NoteDetailModelTest, FailedSavesAlertOnlyWhenAskedForAndKeepTheEdit) {
  open(plainNote());
  // Stays in place for the manual save below as well.
  replyWith(RecordingServer::Reply{500, "{}"});
  model->setEditText("Edited");
  clock.advanceSeconds(2);
  // The status went to saving when the two seconds ended, so idle here means that the failure was
  // handled.
  ASSERT_TRUE(pumpUntil([&] { return model->autoSaveStatus() == Status::idle; }));
  EXPECT_FALSE(model->showErrorAlert()); // the autosave fails silently
  EXPECT_TRUE(model->hasChanges());

  model->saveNote();
  EXPECT_TRUE(model->isSaving());
  ASSERT_TRUE(pumpUntil([&] { return !model->isSaving(); }));
  EXPECT_TRUE(model->showErrorAlert());
  EXPECT_EQ(model->errorAlertMessage(),
            "Couldn't save your note. Check your internet connection and try again.");
  EXPECT_TRUE(model->hasChanges());
  EXPECT_TRUE(replaced.empty());
}

// The answer to the first save must not mark the newer text as saved. The edit field keeps
// "Second", and the autosave sends it two seconds later.
TEST_F(NoteDetailModelTest, AnEditMadeWhileASaveIsInFlightIsSavedAfterwards) {
  open(plainNote());
  model->setEditText("First");
  auto stalled = savedReply(plainNote());
  // Holds the answer back, which leaves time to edit while the save is in flight.
  stalled.stall = true;
  replyWith(stalled);
  model->saveNote();
  // The edit below must come after the request was sent, or it would be part of the first save.
  ASSERT_TRUE(server.waitFor(1));
  model->setEditText("Second"); // after the request was built
  // Set once the first request is in, so the second save gets the normal answer.
  replyWith(std::nullopt);
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return !model->isSaving(); }));
  EXPECT_TRUE(model->showSavedConfirmation());
  EXPECT_TRUE(model->hasChanges()); // "Second" is not on the backend yet
  clock.advanceSeconds(2);
  ASSERT_TRUE(pumpUntil([&] { return model->autoSaveStatus() == Status::saved; }));
  auto puts = requests("PUT");
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(Json::parse(puts[1].body)["enhanced_text"], "Second");
  EXPECT_FALSE(model->hasChanges());
  // With the two seconds above, 3.5 s have passed since the first save was confirmed.
  clock.advanceSeconds(1.5);
  EXPECT_FALSE(model->showSavedConfirmation());
}

// The saved mark of the first save would end at 2 s. The second save starts at 1 s and is held, so
// at 2.5 s that timer has fired and the status must still be saving.
TEST_F(NoteDetailModelTest, TheSavedTimerLeavesANewerSaveAlone) {
  open(plainNote());
  model->setEditText("One");
  clock.advanceSeconds(2);
  ASSERT_TRUE(pumpUntil([&] { return model->autoSaveStatus() == Status::saved; }));
  clock.advanceSeconds(1);
  model->setEditText("Two");
  replyWith(RecordingServer::Reply{.stall = true});
  // Called directly, because waiting for the autosave of "Two" would take until after the first
  // timer.
  model->autoSave(); // a second save within the first one's 2 s
  EXPECT_EQ(model->autoSaveStatus(), Status::saving);
  clock.advanceSeconds(1.5); // the first save's timer fires
  EXPECT_EQ(model->autoSaveStatus(), Status::saving);
  server.release();
}

// The leave save belongs to `leaveSaves`, so its answer still replaces the listed note or reports
// a failure when the model no longer exists.
TEST_F(NoteDetailModelTest, LeavingSavesThroughTheContainerAfterTheScreenIsGone) {
  open(plainNote());
  model->setEditText("Unsaved");
  model->disappear();
  // Destroyed right after leaving, with the request still unanswered.
  model.reset();
  ASSERT_TRUE(pumpUntil([&] { return leaveSaves->pending() == 0; }));
  ASSERT_EQ(requests("PUT").size(), 1u);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].enhancedText, "Unsaved");
  EXPECT_TRUE(leaveFailures.empty());

  open(plainNote());
  model->setEditText("Lost?");
  replyWith(RecordingServer::Reply{503, "{}"});
  model->disappear();
  model.reset();
  ASSERT_TRUE(pumpUntil([&] { return leaveSaves->pending() == 0; }));
  // One entry: the failed save is reported once, with the text of the manual save.
  EXPECT_EQ(leaveFailures, std::vector<std::string>{NoteDetailModel::saveFailedText});

  open(plainNote()); // leaving without edits sends nothing
  model->disappear();
  // Longer than the autosave delay, so a timer left running would show up as a third PUT.
  clock.advanceSeconds(3);
  EXPECT_EQ(requests("PUT").size(), 2u);
}

// The note is removed from the list and the screen goes back after the backend has agreed. On a
// failure neither happens, and the user may try again.
TEST_F(NoteDetailModelTest, DeleteRemovesTheNoteOrReportsAndStays) {
  open(plainNote());
  model->setShowDeleteAlert(true);
  replyWith(RecordingServer::Reply{500, "{}"});
  model->deleteNote();
  // The question closes when the deletion starts, before any answer.
  EXPECT_FALSE(model->showDeleteAlert());
  ASSERT_TRUE(pumpUntil([&] { return model->showErrorAlert(); }));
  EXPECT_EQ(model->errorAlertMessage(),
            "Couldn't delete this note. Please check your connection and try again.");
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(backs, 0);

  replyWith(RecordingServer::Reply{200, R"({"message":"deleted"})"});
  model->dismissErrorAlert();
  model->deleteNote();
  // `backs` is counted when the model asks to leave the screen.
  ASSERT_TRUE(pumpUntil([&] { return backs == 1; }));
  EXPECT_EQ(removed, std::vector<int64_t>{7});
  auto deletes = requests("DELETE");
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_TRUE(deletes[1].target.ends_with("/api/notes/7")) << deletes[1].target;
}

// Copy and share take what the screen shows: the edited text, the original transcript, or for a
// meeting the document in its current mode.
TEST_F(NoteDetailModelTest, CopyAndShareTextFollowTheVersionAndTheMeetingDocument) {
  open(plainNote());
  // The edit isn't saved, yet it is what gets exported.
  model->setEditText("Edited body");
  EXPECT_EQ(model->exportText(), "Edited body");
  model->setShowingOriginal(true);
  EXPECT_EQ(model->exportText(), "buy milk and eggs");
  model->setEditText("typing is refused while the transcript shows");
  EXPECT_EQ(model->editText(), "Edited body");

  model->copyNoteText();
  EXPECT_EQ(pasteboard.current, "buy milk and eggs");
  EXPECT_TRUE(model->showCopiedConfirmation());
  clock.advanceSeconds(1);
  model->copyNoteText(); // the first copy's timer still ends the confirmation
  // 1.5 s after the first copy but half a second after the second, so a timer restarted by the
  // second copy would still show the confirmation.
  clock.advanceSeconds(0.5);
  EXPECT_FALSE(model->showCopiedConfirmation());

  open(meetingNote());
  ASSERT_TRUE(pumpUntil([&] { return model->meetingParts().has_value(); }));
  // Rendered from the parts themselves, so the expected text follows the document's own layout.
  const std::string clean = MeetingNoteDocument::render(model->meetingParts()->clean);
  EXPECT_FALSE(clean.empty());
  EXPECT_EQ(model->exportText(), clean);
  model->setMeetingMode(NoteDetailModel::MeetingDocumentMode::full);
  EXPECT_EQ(model->exportText(), MeetingNoteDocument::render(model->meetingParts()->full));
  // A meeting page switches between clean and full instead of between edited and original.
  EXPECT_FALSE(model->showsVersionToggle());
}

// The metadata row counts a meeting note's spoken words and summary, as the page shows them,
// before and after the parse; never its times, marks, speaker names or "With:" header.
TEST_F(NoteDetailModelTest, AMeetingNoteCountsTheWordsItsPageShows) {
  struct Row {
    std::string transcript;
    std::optional<std::string> enhanced;
    std::string words;
  };
  // A remark about missing speech, written like a transcript line but not spoken by anyone.
  const std::string gap = "[00:30] (About 30 seconds here could not be transcribed.)";
  // Worked counts: "Ship it on Friday." is 4. "Ship it." and "Fine - Friday." are 2 + 2, as the
  // lone dash is no word. "Overview" and "Ship date agreed" are 1 + 3, and with "Ship it." make 6.
  // The remark in the last row adds nothing to its 2.
  for (const auto& row : std::vector<Row>{
           {"[00:01] \U0001F64B You: Ship it on Friday.", std::nullopt, "4 words"},
           {"With: Sam\n\n[00:01] \U0001F64B You: Ship it.\n\n[00:05] \U0001F465 Sam: "
            "Fine - Friday.",
            std::nullopt, "4 words"},
           {"[00:01] \U0001F64B You: Ship it.",
            "Overview\n- Ship date agreed" + std::string(MeetingNoteDocument::separator) +
                "[00:01] \U0001F64B You: Ship it.",
            "6 words"},
           {"[00:01] \U0001F64B You: Ship it.\n\n" + gap, std::nullopt, "2 words"}}) {
    Note note = meetingNote();
    note.transcript = row.transcript;
    note.enhancedText = row.enhanced;
    open(note);
    // The word count is the last item of the row. It is checked before the main executor runs
    // again, so the parse can't have been applied.
    EXPECT_EQ(model->metadataItems().back(), row.words) << row.transcript << " (before the parse)";
    ASSERT_TRUE(pumpUntil([&] { return model->meetingParts().has_value(); }));
    EXPECT_EQ(model->metadataItems().back(), row.words) << row.transcript;
  }
  // An ordinary note keeps the stored text's count.
  open(plainNote());
  EXPECT_EQ(model->metadataItems().back(), "4 words");
}

TEST_F(NoteDetailModelTest, TheNoteHandedAgainIsParsedAgainKeepingTheModeOnlyForTheSameNote) {
  using Mode = NoteDetailModel::MeetingDocumentMode;
  // The model is kept while notes are handed to it through setNote(), which is how a saved note
  // comes back to an open screen.
  open(meetingNote());
  ASSERT_TRUE(pumpUntil([&] { return model->meetingParts().has_value(); }));
  model->setMeetingMode(Mode::full);

  // The saved note comes back with new text: parsed again, still in full.
  Note saved = meetingNote();
  // The other speaker is now Maren, a name the first version doesn't hold.
  saved.enhancedText = "[00:01] 🙋 You: We ship Friday.\n\n[00:05] 👥 Maren: Friday works.";
  saved.updatedAt = "2026-03-05T15:00:00Z";
  model->setNote(saved);
  // Waiting for the name as well proves that the new text was parsed, and not merely that no parse
  // is running.
  ASSERT_TRUE(pumpUntil([&] {
    return !model->meetingDocument().isParsing() &&
           model->exportText().find("Maren") != std::string::npos;
  }));
  EXPECT_EQ(model->meetingMode(), Mode::full);

  // Another note opens in clean; a note that is no meeting has no parts and copies its text.
  model->setNote(meetingNote(10));
  ASSERT_TRUE(pumpUntil([&] { return !model->meetingDocument().isParsing(); }));
  EXPECT_EQ(model->meetingMode(), Mode::clean);
  // The same id 10 as before, but no meeting: the parts must go although the id hasn't changed.
  model->setNote(plainNote(10));
  EXPECT_FALSE(model->meetingParts().has_value());
  EXPECT_EQ(model->exportText(), model->editText());
}

// The toggle is offered when there is a transcript and the text being edited differs from it. It
// reacts to typing at once, without a save.
TEST_F(NoteDetailModelTest, TheVersionToggleFollowsTheEditedText) {
  Note note = plainNote();
  note.enhancedText.reset();
  open(note);
  EXPECT_FALSE(model->showsVersionToggle()); // one version only
  model->setEditText("buy milk and eggs, and bread");
  EXPECT_TRUE(model->showsVersionToggle());
  model->setEditText(note.transcript);
  EXPECT_FALSE(model->showsVersionToggle());

  // The opposite case: a text but no transcript to switch to.
  note.transcript.clear();
  note.enhancedText = "Only the tidy text";
  open(note);
  EXPECT_FALSE(model->showsVersionToggle()); // no transcript, no toggle
}

// Checks the model's static helpers, which need neither server nor clock.
TEST(NoteDetailModelRules, WordsKeysAndDates) {
  struct WordRow {
    std::optional<std::string> enhanced;
    std::string transcript;
    long long words;
  };
  // Words are split at spaces and nothing else, so a line break or a tab joins: "one\ntwo" counts
  // as 1. Repeated and outer spaces add nothing. An enhanced text that is present but empty counts
  // 0 and doesn't fall back to the transcript.
  for (const auto& r : std::vector<WordRow>{{std::nullopt, "one  two   three", 3},
                                            {std::nullopt, "one\ntwo", 1},
                                            {std::nullopt, "tab\tseparated words", 2},
                                            {std::string(""), "a long transcript here", 0},
                                            {std::string(" lead and trail "), "", 3},
                                            {std::string("one"), "", 1}}) {
    Note n;
    n.enhancedText = r.enhanced;
    n.transcript = r.transcript;
    EXPECT_EQ(NoteDetailModel::wordCount(n), r.words) << r.transcript;
  }

  Note n;
  n.id = 12;
  n.transcript = std::string(40, 'x');
  // The key joins the id, the transcript's length, the enhanced text's length and the update time;
  // -1 stands for no enhanced text, which keeps it apart from an empty one.
  EXPECT_EQ(NoteDetailModel::meetingContentKey(n), "12|40|-1|");
  n.transcript = "héllo";
  n.enhancedText = "🙋🏽ab";
  n.updatedAt = "2026-03-05T15:00:00Z";
  // Lengths count visible characters, not bytes: "héllo" is 5, and the hand with its skin tone is
  // 1, which with "ab" makes 3.
  EXPECT_EQ(NoteDetailModel::meetingContentKey(n), "12|5|3|2026-03-05T15:00:00Z");

  const auto now = std::chrono::system_clock::from_time_t(1772668800); // 2026-03-05
  n.createdAt = "2026-03-05T01:07:00.250Z";
  // Auckland is 13 hours ahead in March, so 01:07 becomes 2:07 pm. The year is left out because it
  // is that of `now`.
  EXPECT_EQ(NoteDetailModel::createdText(n, now, "Pacific/Auckland"), "Thu 5 Mar, 2:07 pm");
  n.createdAt = "2024-12-30T20:05:00Z";
  // 20:05 plus 13 hours is 9:05 the next morning, which moves the date to 31 December. The year is
  // shown since it isn't the current one.
  EXPECT_EQ(NoteDetailModel::createdText(n, now, "Pacific/Auckland"), "Tue 31 Dec 2024, 9:05 am");
  n.createdAt = "yesterday";
  // A text that is no date is shown as it stands.
  EXPECT_EQ(NoteDetailModel::createdText(n, now, "Pacific/Auckland"), "yesterday");
}

// Covers when the search on opening stays quiet: an ordinary note, a note without a backend id, a
// meeting whose text is blank, and a text already known to give nothing.
TEST_F(NoteDetailModelTest, TheAutomaticSearchSkipsNotesThatCannotHaveFollowUps) {
  Note blankEnhanced = meetingNote(21);
  blankEnhanced.enhancedText = "  \n ";
  // The transcript alone would be long enough. The blank enhanced text counts as the note's text,
  // so there is nothing to search.
  blankEnhanced.transcript = "[00:01] 🙋 You: " + std::string(300, 'a') + "\n👥 Them: ok";
  Note idZero = meetingNote(0);
  for (const Note& note : {plainNote(), idZero, blankEnhanced}) {
    open(note);
    // Gives a search that waits for a timer the time to start.
    clock.advanceSeconds(1);
    EXPECT_FALSE(model->isExtractingActions()) << note.id;
  }
  EXPECT_EQ(server.count(), 0u);

  // A text that gave nothing is not asked again in this run.
  Note empty = meetingNote(22);
  open(empty);
  EXPECT_TRUE(model->isExtractingActions());
  ASSERT_TRUE(pumpUntil([&] { return !model->isExtractingActions(); }));
  EXPECT_EQ(server.count(), 1u); // a short text: the open items only
  // The result is kept in the settings under a key made from the id and the text, so the new model
  // opened below finds it.
  EXPECT_TRUE(MeetingActionExtractor::emptyResultKeys(defaults).count(
      MeetingActionExtractor::cacheKey(22, empty.transcript)));
  open(empty);
  EXPECT_FALSE(model->isExtractingActions());
  EXPECT_EQ(server.count(), 1u);
}

// Actions found once stay on the screen: the automatic search doesn't repeat itself, and a failed
// manual search shows an alert without clearing the list.
TEST_F(NoteDetailModelTest, FollowUpsAreFoundOnceAndAManualFailureKeepsThem) {
  actionItems = Json::array({actionItem(1, "Email Ann"), actionItem(2, "Book room")});
  open(meetingNote());
  ASSERT_TRUE(pumpUntil([&] { return !model->isExtractingActions(); }));
  ASSERT_EQ(model->meetingActions().size(), 2u);
  model->autoFindFollowUps(); // actions are known: no second search on this screen
  EXPECT_FALSE(model->isExtractingActions());
  EXPECT_EQ(server.count(), 1u);

  // Opening a tab through the binding, Escape, and a key no action has.
  const std::string key = model->meetingActions()[0].title + model->meetingActions()[0].quote;
  model->setOpenedFollowUp(key);
  EXPECT_EQ(tabs.selectedIndex(), std::optional<size_t>(0));
  model->closeFollowUp();
  EXPECT_FALSE(model->openedFollowUp());
  EXPECT_EQ(tabs.tabs.get().size(), 1u); // Escape keeps the tab
  model->setOpenedFollowUp(key);
  // A key that matches no action closes the open one instead of leaving it shown.
  model->setOpenedFollowUp(std::string("no such action"));
  EXPECT_FALSE(model->openedFollowUp());

  // Replaces the fixture's script, so every request from here on fails.
  server.replyAlways({500, "{}"});
  model->findFollowUps();
  model->findFollowUps(); // refused while the first runs
  ASSERT_TRUE(pumpUntil([&] { return !model->isExtractingActions(); }));
  // One request from opening the note and one from the first findFollowUps(); the refused call
  // sent none.
  EXPECT_EQ(server.count(), 2u);
  EXPECT_TRUE(model->showErrorAlert());
  EXPECT_FALSE(model->errorAlertMessage().empty());
  EXPECT_EQ(model->meetingActions().size(), 2u);
}

// A search the user asks for always ends with something to see: the actions, the backend's
// reason (a backend without a language model says it has none), or that none were found.
TEST_F(NoteDetailModelTest, AManualSearchThatFindsNothingSaysSoOrSaysWhy) {
  const std::string why =
      "Follow-ups cannot be found: the Orvindle server has no language model set up.";
  struct Row {
    std::string transcript;
    // Without a reply set, the script below answers an extraction with 500, so a search that asked
    // anyway would end with another message than the expected one.
    std::optional<RecordingServer::Reply> extractReply; // none: never asked
    std::string message;
  };
  // Long enough for the extraction to be asked, unlike the first row's single sentence.
  const std::string longText = "[00:01] \U0001F64B You: " + std::string(220, 'a');
  for (const auto& row : std::vector<Row>{
           {"[00:01] \U0001F64B You: Ship it on Friday.", std::nullopt,
            NoteDetailModel::tooShortForFollowUpsText},
           {longText, RecordingServer::Reply{200, R"({"actions":[]})"},
            NoteDetailModel::noFollowUpsText},
           {longText, RecordingServer::Reply{422, Json{{"error", why}}.dump()}, why}}) {
    server.script([&row](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
      if (r.target.find("/actions/extract") != std::string::npos)
        return row.extractReply.value_or(RecordingServer::Reply{500, "{}"});
      // The list of open items is empty in each row, so the extraction decides the outcome.
      return {200, R"({"actions":[]})"};
    });
    Note note = meetingNote(40);
    note.transcript = row.transcript;
    open(note);
    ASSERT_TRUE(pumpUntil([&] { return !model->isExtractingActions(); }));
    EXPECT_FALSE(model->showErrorAlert()) << "the automatic search says nothing";
    // The automatic search has already dealt with this text, and an empty result remembered from
    // it must not keep the manual one from answering.
    model->findFollowUps();
    ASSERT_TRUE(pumpUntil([&] { return !model->isExtractingActions(); }));
    EXPECT_TRUE(model->showErrorAlert()) << row.transcript;
    EXPECT_EQ(model->errorAlertMessage(), row.message);
    EXPECT_TRUE(model->meetingActions().empty());
  }
}

// The check lists unknown words of the stored note, leaves out those in the custom dictionary and
// adds to it the words the user marks as correct.
TEST_F(NoteDetailModelTest, TheWordingCheckReadsTheStoredNoteAndLearnsWords) {
  Note note = plainNote();
  // "Blorft" and "blorft" differ in case alone and are counted as one finding.
  std::string text = "this note is with words Blorft blorft";
  const char* odd[] = {"qwertz",  "zxcvbn",  "plonkit", "vrrrmm",  "grizzal", "snorkod",
                       "twemble", "frumple", "blivvet", "quandro", "zapfeld", "mibblet"};
  for (const char* w : odd)
    text += std::string(" ") + w;
  note.enhancedText = text; // 13 unknown words
  open(note);
  model->setEditText("this is an unsaved edit with xyzzyq"); // the check reads the stored note
  // Set before the review opens, because the findings are worked out at that moment.
  defaults.set(NoteDetailModel::customDictionaryKey, std::vector<std::string>{"Blorft"});
  model->toggleWordingReview();
  EXPECT_EQ(model->wordingFindings().size(), 12u); // Blorft is known: the 12 others
  model->toggleWordingReview();
  defaults.remove(NoteDetailModel::customDictionaryKey);
  // Opening the review must close a follow-up tab that is open.
  tabs.selected.set(std::string("open tab"));
  model->toggleWordingReview(); // reopening recomputes
  EXPECT_FALSE(tabs.selected.get());
  ASSERT_TRUE(model->showWordingReview());
  // All 13 words are unknown now, yet 12 are listed: the list stops at twelve. The search below
  // shows that Blorft is among them.
  ASSERT_EQ(model->wordingFindings().size(), 12u);
  for (const auto& f : model->wordingFindings())
    EXPECT_NE(f.word, "xyzzyq");
  auto blorft = std::find_if(model->wordingFindings().begin(), model->wordingFindings().end(),
                             [](const auto& f) { return f.word == "Blorft"; });
  ASSERT_NE(blorft, model->wordingFindings().end());
  // The two spellings together; the finding keeps the first one met.
  EXPECT_EQ(blorft->count, 2);

  // A lower-case answer is a different word: the finding stays.
  TranscriptReview::Finding lower = *blorft;
  lower.word = "blorft";
  model->markWordCorrect(lower);
  EXPECT_EQ(model->wordingFindings().size(), 12u);
  model->markWordCorrect(*blorft);
  // Marking the same word again changes neither the list nor the dictionary.
  model->markWordCorrect(TranscriptReview::Finding{"Blorft", "", 1, std::nullopt});
  // One less than before: the finding is taken out, and the thirteenth word doesn't move up in its
  // place.
  EXPECT_EQ(model->wordingFindings().size(), 11u);
  // Both spellings are stored in the order they were marked, and "Blorft" is there once despite
  // being marked twice.
  EXPECT_EQ(defaults.stringList(NoteDetailModel::customDictionaryKey),
            (std::vector<std::string>{"blorft", "Blorft"}));
  model->closeWordingReview();
  EXPECT_FALSE(model->showWordingReview());
  EXPECT_EQ(model->wordingFindings().size(), 11u); // closing keeps them
}

// The button searches until events are found and after that reopens the sheet with them. An empty
// result or a failure isn't remembered, so the next press searches again.
TEST_F(NoteDetailModelTest, TheCalendarButtonSearchesTheNoteOnceAndOpensTheSheetOfItsEvents) {
  Note note = plainNote();
  note.enhancedText = "Lunch with Ann tomorrow at noon.";
  open(note);
  EXPECT_FALSE(model->offersCalendarEvents()); // the calendar plug-in is off
  // With the plug-in off, even a direct call must not search.
  model->findCalendarEvents();
  EXPECT_TRUE(searched.empty());
  defaults.set("calendarPluginEnabled", true);
  ASSERT_TRUE(model->offersCalendarEvents());

  // Nothing found, then a failure: each is said in the alert and no sheet opens.
  model->findCalendarEvents();
  // The search has answered already, but the model handles the answer on the main executor.
  clock.runPending();
  EXPECT_EQ(searched, std::vector<std::string>{"Lunch with Ann tomorrow at noon."});
  EXPECT_TRUE(model->showErrorAlert());
  EXPECT_EQ(model->errorMessage(), std::string(NoteDetailModel::noEventsText));
  EXPECT_FALSE(model->showCalendarSheet());
  model->dismissErrorAlert();
  // The failure carries a transport error as an exception pointer, like a request that timed out.
  eventsAnswer = Outcome<std::vector<ExtractedCalendarEvent>>::failure(
      std::make_exception_ptr(TransportError{TransportError::Code::timedOut, "timed out"}));
  model->findCalendarEvents();
  clock.runPending();
  EXPECT_TRUE(model->showErrorAlert());
  EXPECT_FALSE(model->isExtractingEvents());
  model->dismissErrorAlert();

  // Found: the sheet opens with them; once closed, the button opens it again without a search.
  ExtractedCalendarEvent lunch;
  lunch.title = "Lunch with Ann", lunch.date = "2026-12-19", lunch.startTime = "12:00";
  eventsAnswer = Outcome<std::vector<ExtractedCalendarEvent>>::success({lunch});
  model->findCalendarEvents();
  // Still busy until the main executor has run, although the answer was given within the call.
  EXPECT_TRUE(model->isExtractingEvents());
  clock.runPending();
  EXPECT_FALSE(model->isExtractingEvents());
  ASSERT_TRUE(model->showCalendarSheet());
  ASSERT_EQ(model->detectedCalendarEvents().size(), 1u);
  EXPECT_EQ(model->detectedCalendarEvents()[0].title, "Lunch with Ann");
  model->setShowCalendarSheet(false);
  model->findCalendarEvents();
  EXPECT_TRUE(model->showCalendarSheet());
  // Three searches for four presses: nothing found, the failure and the event. The last press
  // showed the event it already had.
  EXPECT_EQ(searched.size(), 3u);
}

} // namespace
} // namespace orv

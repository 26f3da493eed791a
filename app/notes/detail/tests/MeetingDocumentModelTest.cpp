// The meeting page's state: speaker names, the meeting's length, the transcript mode across
// parses, and renames saved to a scripted backend on 127.0.0.1 (one at a time, rolled back
// together with the edit text when the save fails).
#include "app/notes/detail/MeetingDocumentModel.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/notes/MeetingSpeakerContext.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/StrictJson.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

using Side = MeetingParagraph::Side;
using test::RecordingServer;

// Already tidy, as the finisher leaves it (the page tidies a transcript before showing it).
const std::string twoSpeakers = "[00:01] 👥 Them: Hi.\n\n"
                                "[00:03] 🙋 You: Hello there.\n\n"
                                "[00:05] 👥 Them: How are you?";
// The note's text as the meeting finisher stores it: a summary over the transcript.
std::string noteBody(const std::string& transcript) {
  // The "Transcript" line between blank lines is what parts the summary from the spoken lines.
  return "Quick check-in.\n\nTranscript\n\n" + transcript;
}
const std::string twoSpeakersBody = noteBody(twoSpeakers);

// The transcript gets one line more than the enhanced text, so a test can tell which of the two
// the model shows.
Note transcriptNote(int64_t id, const std::string& text = twoSpeakers) {
  Note note;
  note.id = id;
  note.userId = 7;
  note.title = "Standup";
  note.transcript = text + "\n\n[00:08] 🙋 You: um okay bye"; // the raw words, tidied below
  note.enhancedText = noteBody(text);
  note.workflowType = "meeting";
  note.createdAt = "2026-12-01T09:00:00Z";
  note.durationSeconds = 95;
  return note;
}

MeetingNoteSpeaker entry(Side side, std::string label, int lines) {
  return MeetingNoteSpeaker{side, std::move(label), lines};
}

// Table test of how a side of the conversation gets its displayed name. A label that differs from
// the default wins over the owner's name, which in turn wins over the default "You".
TEST(MeetingSpeakerContextTest, ResolvesSidesAndInitials) {
  struct Case {
    const char* what;
    std::vector<MeetingNoteSpeaker> speakers;
    std::optional<std::string> owner;
    Side side;
    std::optional<std::string> fallback;
    // As the rows show, the values are the label, whether it is a real name and not a default,
    // whether it is the user's side, and the number of lines.
    MeetingResolvedSpeaker expected;
  } cases[] = {
      {"default you, nobody signed in",
       {entry(Side::you, "You", 2)},
       std::nullopt,
       Side::you,
       std::nullopt,
       {"You", false, true, 2}},
      {"default you, owner known",
       {entry(Side::you, "You", 2)},
       "Ada",
       Side::you,
       std::nullopt,
       {"Ada", true, true, 2}},
      {"you renamed earlier keeps its label",
       {entry(Side::you, "Alex", 1)},
       "Ada",
       Side::you,
       std::nullopt,
       {"Alex", true, true, 1}},
      {"default them",
       {entry(Side::them, "Them", 3)},
       "Ada",
       Side::them,
       std::nullopt,
       {"Them", false, false, 3}},
      {"label carried by the text",
       {entry(Side::them, "Maren", 3)},
       std::nullopt,
       Side::them,
       std::nullopt,
       {"Maren", true, false, 3}},
      {"comparison is case-sensitive",
       {entry(Side::them, "them", 1)},
       std::nullopt,
       Side::them,
       std::nullopt,
       {"them", true, false, 1}},
      {"no entry, fallback label",
       {},
       std::nullopt,
       Side::them,
       "Priya",
       {"Priya", true, false, 0}},
      {"no entry, no fallback", {}, "Ada", Side::none, std::nullopt, {"Them", false, false, 0}},
      {"no entry for you, owner known", {}, "Ada", Side::you, std::nullopt, {"Ada", true, true, 0}},
  };
  // The context is built anew for each row, so no speaker or owner carries over from the row
  // before.
  for (const auto& c : cases) {
    MeetingSpeakerContext context;
    context.speakers = c.speakers;
    context.ownerName = c.owner;
    EXPECT_EQ(context.resolve(c.side, c.fallback), c.expected) << c.what;
  }

  // The initials are the first letters of the first and last words in upper case: "ada byron
  // lovelace" gives "AL" without the middle word. Surrounding and repeated spaces don't count as
  // words.
  const std::pair<const char*, const char*> initials[] = {
      {"maren", "M"}, {"ada byron lovelace", "AL"}, {"   ", ""}, {"", ""}, {"  jo  kim ", "JK"}};
  for (const auto& [name, expected] : initials)
    EXPECT_EQ(meetingSpeakerInitials(name), expected) << '"' << name << '"';

  // Wraps a name in a signed-in user; the last check below passes no user at all.
  auto user = [](std::optional<std::string> name) {
    User u;
    u.name = std::move(name);
    return std::optional<User>(u);
  };
  // The owner is shown by first name, so "Ada Lovelace" gives "Ada". A name of nothing but spaces
  // counts as no name.
  EXPECT_EQ(MeetingSpeakerContext::ownerNameOf(user("Ada Lovelace")), "Ada");
  EXPECT_EQ(MeetingSpeakerContext::ownerNameOf(user("  Ada  ")), "Ada");
  EXPECT_EQ(MeetingSpeakerContext::ownerNameOf(user("   ")), std::nullopt);
  EXPECT_EQ(MeetingSpeakerContext::ownerNameOf(user(std::nullopt)), std::nullopt);
  EXPECT_EQ(MeetingSpeakerContext::ownerNameOf(std::nullopt), std::nullopt);
}

TEST(MeetingDocumentModeTest, FullLengthRoundsToWholeMinutes) {
  // Halves round up: 89 s is 1.48 minutes and gives 1, 90 s is 1.5 and gives 2, 150 s is 2.5 and
  // gives 3. The result is at least one minute, even for 0 s. Infinity, NaN and 1e300 have no
  // usable whole number of minutes and give no text.
  const std::pair<std::optional<double>, std::optional<std::string>> cases[] = {
      {std::nullopt, std::nullopt},
      {0.0, "1 min"},
      {29.0, "1 min"},
      {89.0, "1 min"},
      {90.0, "2 min"},
      {150.0, "3 min"},
      {7200.0, "120 min"},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {1e300, std::nullopt},
  };
  for (const auto& [seconds, expected] : cases)
    EXPECT_EQ(meetingFullLength(seconds), expected) << seconds.value_or(-1);
  EXPECT_EQ(rawValue(MeetingDocumentMode::clean), "clean");
  EXPECT_EQ(rawValue(MeetingDocumentMode::full), "full");
}

// Runs the model against a scripted server, with the manual clock as main executor and a real
// worker pool for parsing. The tests change the note through the model, then compare three places:
// the model's parts, `editText` and the listed note in the application state.
class MeetingDocumentModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The token is stored before the client is made, so requests find a signed-in session.
    keychain.save("tok-1", KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = server.base();
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    User user;
    user.id = 7;
    user.email = "ada@example.com";
    user.name = "Ada Lovelace";
    app.state->setUser(user);
    // The backend keeps what it is sent and answers with the saved note.
    server.script([this](const RecordingServer::Recorded& r) { return answer(r); });
  }

  // The scripted backend. While `failures` is above zero it counts it down and answers 500,
  // leaving `saves` and `serverText` as they were. Otherwise it stores the text it got and echoes
  // it in the saved note.
  RecordingServer::Reply answer(const RecordingServer::Recorded& r) {
    // Requests are answered off the test's thread, so the counters and the text are changed under
    // the lock.
    std::lock_guard lock(mutex);
    if (failures > 0) {
      --failures;
      return RecordingServer::Reply{500, R"({"error":"down"})"};
    }
    const auto body = nlohmann::json::parse(r.body);
    // The id is what follows the last slash: "/api/notes/11" gives 11.
    Note saved = transcriptNote(std::stoll(r.target.substr(r.target.rfind('/') + 1)));
    saved.enhancedText = body.value("enhanced_text", "");
    // Each save gets a later update time, "10:00:01", then "10:00:02". The single digit keeps the
    // time well formed for up to nine saves in one test.
    saved.updatedAt = "2026-12-01T10:00:0" + std::to_string(++saves) + "Z";
    serverText = *saved.enhancedText;
    return RecordingServer::Reply{200, toJson(NoteResponse{"Note updated", saved}).dump()};
  }

  // The binding lets the model write straight into `editText`, as it would into the screen's edit
  // field. Alerts are collected in a list so that tests can count them.
  std::unique_ptr<MeetingDocumentModel> makeModel() {
    return std::make_unique<MeetingDocumentModel>(MeetingDocumentModel::Dependencies{
        *client, *app.cache, *app.state, clock, pool, Binding<std::string>::to(editText),
        [this](const std::string& message) { alerts.push_back(message); }});
  }
  // Shows the note as the detail does (its text in the edit field) and waits for the parse.
  void open(MeetingDocumentModel& model, const Note& note) {
    editText = note.enhancedText.value_or(note.transcript);
    model.showNote(note);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(test::runUntil(clock, [&] { return !model.isParsing(); }));
  }
  // Waits for both the save and the parse, because the tests go on to compare the text as well as
  // the parts made from it.
  void settle(MeetingDocumentModel& model) {
    ASSERT_TRUE(
        test::runUntil(clock, [&] { return !model.isSavingRename() && !model.isParsing(); }));
  }
  // Gives the label of the first speaker on that side, or an empty string when the side has none.
  // The model must have parts, since they are read without a check.
  std::string label(const MeetingDocumentModel& model, Side side) {
    for (const auto& s : model.meetingParts()->speakers)
      if (s.side == side)
        return s.label;
    return {};
  }
  // Reads the note from the application state's list and not from the model, which shows whether a
  // saved note has reached the rest of the application.
  std::string listedText(int64_t id) {
    for (const auto& n : app.state->notes())
      if (n.id == id)
        return n.enhancedText.value_or(n.transcript);
    return {};
  }

  ManualClock clock;
  testing::TestAppState app{clock, "orv-meeting-document"};
  WorkerPool pool{2};
  RecordingServer server;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.meeting-document"};
  // Declared after the clock, pool, server and keychain it uses, so it is destroyed before them.
  std::unique_ptr<APIClient> client;
  std::string editText;
  std::vector<std::string> alerts;
  std::mutex mutex;
  // How many of the next requests are to fail.
  int failures = 0;
  int saves = 0;
  std::string serverText;
};

// A rename is cleaned first, then compared and measured. One that ends up blank, unchanged, longer
// than 40 characters or without a side must send nothing and leave both text and parts alone.
TEST_F(MeetingDocumentModelTest, RenameSendsTheNewTextOrNothing) {
  const std::string forty(40, 'x');
  struct Case {
    const char* what;
    Side side;
    std::string name;
    std::optional<std::string> sentLine; // a line the saved text holds; nothing: no request
  } cases[] = {
      {"colon removed, line break trimmed", Side::them, "Ma:ren\n", "[00:01] 👥 Maren: Hi."},
      {"line break inside becomes a space", Side::them, "Jo\nKim",
       "[00:05] 👥 Jo Kim: How are you?"},
      {"40 characters accepted", Side::them, forty, "[00:01] 👥 " + forty + ": Hi."},
      {"41 characters refused", Side::them, forty + "y", std::nullopt},
      {"the current label", Side::them, "Them", std::nullopt},
      {"blank", Side::them, "  \n ", std::nullopt},
      {"side none", Side::none, "Maren", std::nullopt},
      {"the user's side", Side::you, "Alex", "[00:03] 🙋 Alex: Hello there."},
  };
  int64_t id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The server counts requests over the whole test, so each case compares with the count at its
    // own start.
    const size_t before = server.count();
    auto model = makeModel();
    // A new id for each case keeps a note saved earlier from passing for this one.
    Note note = transcriptNote(++id);
    app.state->setNotes({note});
    open(*model, note);
    // Opens a rename field first, so that the check after the rename proves it was closed.
    model->setSpeakerEditKey("chip-them");
    model->renameMeetingSpeaker(c.side, c.name);
    EXPECT_EQ(model->speakerEditKey(), std::nullopt) << "the rename field closes either way";
    settle(*model);
    if (!c.sentLine) {
      EXPECT_EQ(server.count(), before);
      EXPECT_EQ(editText, twoSpeakersBody);
      // Compared with a fresh parse of the same texts. The id 1 plays no part, because only the
      // transcript of that note is used.
      EXPECT_EQ(model->meetingParts(),
                MeetingNoteDocument::parts(transcriptNote(1).transcript, twoSpeakersBody));
      continue;
    }
    // Stops here when nothing was sent, since back() on an empty list would be undefined.
    ASSERT_EQ(server.count(), before + 1);
    const auto sent = server.requests().back();
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_TRUE(sent.target.ends_with("/api/notes/" + std::to_string(id))) << sent.target;
    const auto body = nlohmann::json::parse(sent.body);
    EXPECT_EQ(body.size(), 2u) << sent.body; // nothing but the text and the zone
    EXPECT_TRUE(body["timezone"].is_string());
    const std::string text = body["enhanced_text"];
    // The whole line is looked for, time and mark included, so a rename that damaged the rest of
    // the line would fail too.
    EXPECT_NE(text.find(*c.sentLine), std::string::npos) << text;
    EXPECT_EQ(editText, text);
    EXPECT_EQ(listedText(id), text) << "the saved note replaced the listed one";
    EXPECT_TRUE(alerts.empty());
  }
}

// The new name appears before the backend has answered, so a failure has to restore the parts and
// the edit text together, and tell the user once.
TEST_F(MeetingDocumentModelTest, AFailedSaveShowsTheNameAtOnceThenRollsBack) {
  auto model = makeModel();
  const Note note = transcriptNote(21);
  app.state->setNotes({note});
  open(*model, note);
  // A copy, because the rename changes the model's own parts.
  const auto before = *model->meetingParts();
  failures = 1;
  model->renameMeetingSpeaker(Side::them, "Maren");
  // The main executor hasn't been run since the rename, so the answer can't have been handled yet.
  EXPECT_EQ(label(*model, Side::them), "Maren") << "shown before the save answers";
  EXPECT_NE(editText.find("👥 Maren: Hi."), std::string::npos);
  settle(*model);
  EXPECT_EQ(model->meetingParts(), before);
  EXPECT_EQ(editText, twoSpeakersBody) << "the edit text goes back with the parts";
  EXPECT_EQ(alerts, std::vector<std::string>{MeetingDocumentModel::renameFailedMessage});
  EXPECT_EQ(listedText(21), twoSpeakersBody) << "the listed note is unchanged";
}

// Two renames in a row give two requests in order, and the outcome depends on the last one. A
// first failure is covered by a second save that succeeds, without an alert. When both fail, the
// label goes back to the one before the first rename, with a single alert.
TEST_F(MeetingDocumentModelTest, RenamesAreSavedOneAfterAnother) {
  struct Case {
    const char* what;
    int failures; // of the first saves
    // An empty `onServer` means that no save got through.
    std::string onScreen, onServer;
    size_t alerts;
  } cases[] = {
      {"first fails, second succeeds", 1, "Jo", "Jo", 0},
      {"both fail", 2, "Them", "", 1},
      {"both succeed", 0, "Jo", "Jo", 0},
  };
  int64_t id = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    alerts.clear();
    serverText.clear();
    {
      std::lock_guard lock(mutex);
      failures = c.failures;
    }
    auto model = makeModel();
    const Note note = transcriptNote(++id);
    app.state->setNotes({note});
    open(*model, note);
    const size_t before = server.count();
    // Both calls come before the main executor runs again, so the second rename is made while the
    // first is still unanswered.
    model->renameMeetingSpeaker(Side::them, "Maren");
    model->renameMeetingSpeaker(Side::them, "Jo");
    EXPECT_EQ(label(*model, Side::them), "Jo");
    settle(*model);
    const auto sent = server.requests();
    // Two requests, not one merged request: the first must carry "Maren" and the second "Jo".
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_NE(sent[before].body.find("Maren"), std::string::npos);
    EXPECT_NE(sent[before + 1].body.find("Jo"), std::string::npos);
    // After two failures this is "Them" again and not "Maren", which the backend never stored.
    EXPECT_EQ(label(*model, Side::them), c.onScreen);
    EXPECT_EQ(editText.find("👥 " + c.onScreen + ": Hi.") != std::string::npos, true) << editText;
    if (c.onServer.empty())
      EXPECT_EQ(serverText, "");
    else
      EXPECT_NE(serverText.find("👥 " + c.onServer + ": Hi."), std::string::npos);
    EXPECT_EQ(alerts.size(), c.alerts);
  }
}

// The second rename has to build on the first one's text. Sent too early or from the old text, it
// would undo the first name on the backend.
TEST_F(MeetingDocumentModelTest, ASecondRenameWaitsForTheFirstSave) {
  auto model = makeModel();
  const Note note = transcriptNote(41);
  app.state->setNotes({note});
  open(*model, note);
  // answer() runs before the reply is held, so the text is already recorded while the client still
  // waits.
  server.script([this](const RecordingServer::Recorded& r) {
    auto reply = answer(r);
    reply.stall = true; // held until released
    return reply;
  });
  model->renameMeetingSpeaker(Side::them, "Maren");
  // Makes sure the first save is under way before the second rename is made.
  ASSERT_TRUE(server.waitFor(1));
  model->renameMeetingSpeaker(Side::you, "Alex");
  // Gives a second request that was wrongly queued at once the chance to show itself.
  for (int i = 0; i < 50; ++i)
    clock.runPending();
  EXPECT_EQ(server.count(), 1u) << "nothing is sent while the first save runs";
  server.release();
  settle(*model);
  ASSERT_EQ(server.count(), 2u);
  // `serverText` holds the text of the last save, so finding both names in it shows that the
  // second save kept the first.
  EXPECT_NE(serverText.find("👥 Maren: Hi."), std::string::npos);
  EXPECT_NE(serverText.find("🙋 Alex: Hello there."), std::string::npos);
  EXPECT_EQ(label(*model, Side::them), "Maren");
  EXPECT_EQ(label(*model, Side::you), "Alex");
}

// Id 0 stands for a note the backend doesn't know: the rename changes the parts and the edit text,
// and no request goes out.
TEST_F(MeetingDocumentModelTest, ANoteWithoutABackendIdChangesOnlyOnScreen) {
  auto model = makeModel();
  open(*model, transcriptNote(0));
  model->renameMeetingSpeaker(Side::them, "Maren");
  settle(*model);
  EXPECT_EQ(label(*model, Side::them), "Maren");
  EXPECT_NE(editText.find("👥 Maren: Hi."), std::string::npos);
  EXPECT_EQ(server.count(), 0u);
}

// The chosen mode belongs to a note id. A new parse of the same note keeps it, and a note with
// another id starts in clean again.
TEST_F(MeetingDocumentModelTest, TheModeStaysForTheSameNoteAndResetsForAnother) {
  auto model = makeModel();
  Note first = transcriptNote(51);
  open(*model, first);
  EXPECT_EQ(model->meetingMode(), MeetingDocumentMode::clean);
  model->setMeetingMode(MeetingDocumentMode::full);
  // In full mode the rendered transcript comes from the full parts, not the clean ones.
  EXPECT_EQ(model->renderedTranscript(), MeetingNoteDocument::render(model->meetingParts()->full));

  // A title save: the same note comes back with a new update time and is parsed again.
  first.title = "Standup notes";
  first.updatedAt = "2026-12-01T11:00:00Z";
  open(*model, first);
  EXPECT_EQ(model->meetingModeChosenFor(), 51);
  EXPECT_EQ(model->meetingMode(), MeetingDocumentMode::full);

  // Other words at other times, so that parts left over from note 51 would be noticed.
  open(*model, transcriptNote(52, "[00:09] 🙋 You: another meeting\n\n[00:12] 👥 Them: yes"));
  EXPECT_EQ(model->meetingModeChosenFor(), 52);
  EXPECT_EQ(model->meetingMode(), MeetingDocumentMode::clean);
  EXPECT_EQ(label(*model, Side::them), "Them");

  Note plain = transcriptNote(53, "Just a note about groceries.");
  plain.workflowType = "note";
  // Called directly and checked without waiting: the old parts must be gone as soon as the note is
  // shown, not after a parse.
  model->showNote(plain);
  EXPECT_FALSE(model->meetingParts()) << "no parts for a note that is no meeting";
}

// The pool has two workers, so the two parses may finish in either order. The result for note 61
// must be dropped even when it arrives last.
TEST_F(MeetingDocumentModelTest, OnlyTheNewestParseIsApplied) {
  auto model = makeModel();
  model->showNote(transcriptNote(61, "[00:01] 👥 Them: old text"));
  model->showNote(transcriptNote(62));
  ASSERT_TRUE(test::runUntil(clock, [&] { return !model->isParsing(); }));
  // The extra runs let a late result of the older parse arrive before the parts are compared.
  for (int i = 0; i < 20; ++i)
    clock.runPending();
  EXPECT_EQ(model->meetingParts(),
            MeetingNoteDocument::parts(transcriptNote(1).transcript, twoSpeakersBody));
  EXPECT_EQ(model->meetingModeChosenFor(), 62);
}

} // namespace
} // namespace orv

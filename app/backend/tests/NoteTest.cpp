/*
 * Checks how notes, their source contexts and the create and update requests travel as JSON, and
 * what a note works out from its own fields. The JSON cases go through the shared helpers that
 * decode, encode again and compare failures by kind, path and detail. The derived values are
 * tested by changing a few fields of one minimal note per row, so each row starts from the same
 * state. Two tests rest on outside state: the frontmost application, which is scripted, and the TZ
 * variable, which is changed and put back.
 */
#include "app/backend/Note.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/UpdateNoteRequest.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include "WireTestSupport.h"

#include <cstdlib>

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;

namespace {

// Beyond filling the optional fields, this holds an unknown key, which must not stop decoding, and
// a leadMinutes of 15.0, which must be accepted as the whole number 15.
const std::string fullNote = R"({
  "id": 42, "user_id": 7, "title": "Standup", "transcript": "You: hi Them: hello",
  "enhanced_text": "Hi.", "category": "work", "workflow_type": "meeting",
  "created_at": "2025-03-04T09:30:00.123Z", "updated_at": "2025-03-04T10:00:00Z",
  "duration_seconds": 61, "platform": "macos", "source_app": "Mail",
  "source_bundle_id": "com.apple.mail", "unknown_key": [1, 2],
  "intents_json": {"reminders": [{"id": "r1", "title": "Call", "dueAt": "2025-03-05T09:00:00Z",
                                  "leadMinutes": 15.0, "confidence": "high"}],
                   "lowConfidenceWords": []}
})";

// Holds just the required keys. Its created_at is "c", which decodes because the field is kept as
// text and not parsed as a date.
Note minimalNote() {
  return decodeJson<Note>(
             std::string_view(
                 R"({"id":1,"user_id":2,"title":"t","transcript":"","created_at":"c"})"))
      .value.value();
}

} // namespace

TEST(Note, DecodesAndRoundTrips) {
  auto note = roundTrip<Note>(fullNote);
  EXPECT_EQ(note.id, 42);
  EXPECT_EQ(note.durationSeconds, 61.0);
  ASSERT_TRUE(note.intentsJson);
  EXPECT_EQ(note.intentsJson->reminders.at(0).leadMinutes, 15);
  EXPECT_EQ(note.intentsJson->lowConfidenceWords, std::vector<std::string>{});
  // An explicit null is accepted for optional fields, unlike the null title in the strictness
  // test.
  roundTrip<Note>(R"({"id":1,"user_id":2,"title":"t","transcript":"x","created_at":"c",
                      "enhanced_text":null,"intents_json":null})");

  // Unset optional fields must be left out of the JSON, not written as null.
  auto bare = encoded(minimalNote());
  for (const char* key :
       {"enhanced_text", "category", "workflow_type", "updated_at", "duration_seconds", "platform",
        "source_app", "source_bundle_id", "intents_json"})
    EXPECT_FALSE(bare.contains(key)) << key;
}

TEST(Note, StrictnessFailsTheWholeNote) {
  // Each row gives the body, the kind of failure, the path and a detail. For a missing key the
  // path names the object that lacks it and the detail names the key, so a missing created_at has
  // an empty path. The id 1.5 is a number, so it counts as corrupted data and not as a wrong type.
  // The last row shows that one bad event deep inside intents_json fails the whole note.
  expectFailures<Note>({
      {R"({"id":1,"user_id":2,"title":"t","transcript":"x"})", Kind::keyNotFound, "", "created_at"},
      {R"({"id":"1","user_id":2,"title":"t","transcript":"x","created_at":"c"})",
       Kind::typeMismatch, "id", "Int64"},
      {R"({"id":1.5,"user_id":2,"title":"t","transcript":"x","created_at":"c"})",
       Kind::dataCorrupted, "id", ""},
      {R"({"id":1,"user_id":2,"title":null,"transcript":"x","created_at":"c"})",
       Kind::valueNotFound, "title", "String"},
      {R"({"id":1,"user_id":2,"title":"t","transcript":"x","created_at":"c","duration_seconds":"3"})",
       Kind::typeMismatch, "duration_seconds", "Double"},
      {R"({"id":1,"user_id":2,"title":"t","transcript":"x","created_at":"c","intents_json":"{}"})",
       Kind::typeMismatch, "intents_json", "IntentsExtractResponse"},
      {R"({"id":1,"user_id":2,"title":"t","transcript":"x","created_at":"c",
           "intents_json":{"calendarEvents":[{"id":"e","title":"t","startAt":"s","endAt":"e"}]}})",
       Kind::keyNotFound, "intents_json.calendarEvents.0", "attendees"},
  });
}

TEST(Note, SourceDisplayName) {
  struct Case {
    std::optional<std::string> sourceApp;
    std::string shown;
  };
  // Whitespace is trimmed from both ends, and a name with nothing left is treated like a missing
  // one.
  const Case cases[] = {{"  Mail\n", "Mail"},
                        {std::nullopt, "Source unavailable"},
                        {"", "Source unavailable"},
                        {" \t\n", "Source unavailable"}};
  for (const auto& c : cases) {
    auto note = minimalNote();
    note.sourceApp = c.sourceApp;
    EXPECT_EQ(note.sourceDisplayName(), c.shown);
  }
}

TEST(Note, IsMeetingTranscript) {
  const std::string hand = "\xF0\x9F\x99\x8B ", busts = "\xF0\x9F\x91\xA5 ";
  struct Case {
    std::optional<std::string> kind;
    std::string transcript;
    std::optional<std::string> enhanced;
    bool meeting;
  };
  // The exact kind "meeting" is enough by itself. "Meeting" is not, so the text then decides, and
  // it needs both speaker marks: "You: only" fails. Enhanced text, when present, is judged in
  // place of the transcript, so "plain" with an enhanced "You: a Them: b" is a meeting.
  const Case cases[] = {
      {"meeting", "", std::nullopt, true},
      {"Meeting", "plain", std::nullopt, false},
      {"Meeting", "You: a\nThem: b", std::nullopt, true},
      {std::nullopt, "You: a\nThem: b", "", false}, // judged by the empty enhanced text
      {std::nullopt, "plain", "You: a Them: b", true},
      {std::nullopt, "You: only", std::nullopt, false},
      {std::nullopt, hand + "a " + busts + "b", std::nullopt, true},
      {std::nullopt, hand + "a only", std::nullopt, false},
      {"email", "you: a them: b", std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto note = minimalNote();
    note.workflowType = c.kind;
    note.transcript = c.transcript;
    note.enhancedText = c.enhanced;
    EXPECT_EQ(note.isMeetingTranscript(), c.meeting) << c.transcript;
  }
}

TEST(Note, ApplyingSourceContext) {
  using S = std::optional<std::string>;
  struct Case {
    S sourceApp, sourceBundleId;
    std::optional<NoteSourceContext> context;
    S wantApp, wantBundle;
  };
  const NoteSourceContext slack{"Slack", "com.tinyspeck.slackmacgap", "example.com"};
  const NoteSourceContext bare{"Editor", std::nullopt, std::nullopt};
  // A context is used only when the note's app name is missing or blank, and then app and bundle
  // are replaced as a pair. That is why "old.bundle" is dropped for the editor, which has no
  // bundle: keeping it would join one app's name to another's identifier.
  const Case cases[] = {
      {"  ", "old", slack, "Slack", "com.tinyspeck.slackmacgap"},
      {"Notes", "com.apple.Notes", slack, "Notes", "com.apple.Notes"},
      {std::nullopt, "old.bundle", bare, "Editor", std::nullopt},
      {std::nullopt, "old.bundle", std::nullopt, std::nullopt, "old.bundle"},
  };
  for (const auto& c : cases) {
    auto note = minimalNote();
    note.sourceApp = c.sourceApp;
    note.sourceBundleId = c.sourceBundleId;
    auto merged = note.applyingSourceContext(c.context);
    EXPECT_EQ(merged.sourceApp, c.wantApp);
    EXPECT_EQ(merged.sourceBundleId, c.wantBundle);
    // An untouched field must survive the merge.
    EXPECT_EQ(merged.title, note.title);
  }
}

TEST(Note, SourceSymbolName) {
  using S = std::optional<std::string>;
  struct Case {
    S app, bundle;
    std::string symbol;
  };
  // The order of the checks matters. A bundle that is present is used before the name, even when
  // empty, so "Mail" with "" gets the question mark. Terminal is matched before Codex, so
  // "Terminal Codex" is a terminal, and the upper-case ITERM2 still matches. A known name that
  // fits no group gets "app".
  const Case cases[] = {
      {"Mail", "", "questionmark.circle"},
      {"Anything", "com.apple.Terminal", "terminal"},
      {std::nullopt, "com.googlecode.ITERM2", "terminal"},
      {"Terminal Codex", std::nullopt, "terminal"},
      {"Codex", std::nullopt, "chevron.left.forwardslash.chevron.right"},
      {std::nullopt, "com.google.Chrome", "globe"},
      {"Safari", std::nullopt, "globe"},
      {"Firefox", std::nullopt, "globe"},
      {"Arc Browser", std::nullopt, "globe"},
      {"Notes", std::nullopt, "app"},
      {std::nullopt, std::nullopt, "questionmark.circle"},
  };
  for (const auto& c : cases) {
    auto note = minimalNote();
    note.sourceApp = c.app;
    note.sourceBundleId = c.bundle;
    EXPECT_EQ(note.sourceSymbolName(), c.symbol) << c.app.value_or("-");
  }
}

TEST(NoteSourceContext, JsonDropsTheHostAndEqualityKeepsIt) {
  NoteSourceContext withHost{"Chrome", "com.google.Chrome", "github.com"};
  NoteSourceContext otherHost{"Chrome", "com.google.Chrome", "gitlab.com"};
  // Equality includes the host but the JSON does not, so a context that had a host is no longer
  // equal to itself after being saved and read back.
  EXPECT_NE(withHost, otherHost);
  auto j = encoded(withHost);
  EXPECT_EQ(
      j, nlohmann::json::parse(R"({"appName":"Chrome","bundleIdentifier":"com.google.Chrome"})"));
  auto back = decodeJson<NoteSourceContext>(j.dump());
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->host);
  EXPECT_NE(*back, withHost);
  roundTrip<NoteSourceContext>(R"({"appName":"Notes"})");
  expectFailures<NoteSourceContext>({
      {R"({"bundleIdentifier":"x"})", Kind::keyNotFound, "", "appName"},
      {R"({"appName":null})", Kind::valueNotFound, "appName", "String"},
      {R"({"appName":3})", Kind::typeMismatch, "appName", "String"},
  });
}

TEST(NoteSourceContext, FrontmostApplication) {
  using App = Workspace::Application;
  struct Case {
    std::optional<App> front;
    std::optional<NoteSourceContext> context;
  };
  // Without a usable name there is no context, even if the bundle is known. A name is kept exactly
  // as given, so " Mail " keeps its spaces here and is trimmed only for display. The host is left
  // empty.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {App{"", "com.x", 1}, std::nullopt},
      {App{std::nullopt, "com.x", 1}, std::nullopt},
      {App{" Mail ", std::nullopt, 2}, NoteSourceContext{" Mail ", std::nullopt, std::nullopt}},
      {App{"Chrome", "com.google.Chrome", 3},
       NoteSourceContext{"Chrome", "com.google.Chrome", std::nullopt}},
  };
  ScriptedWorkspace workspace;
  for (const auto& c : cases) {
    workspace.setFrontmost(c.front);
    EXPECT_EQ(NoteSourceContext::frontmostApplication(workspace), c.context);
  }
}

TEST(NoteRequests, TimezoneIsTheCurrentZoneWhenMade) {
  const char* saved = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string savedValue = saved ? saved : "";
  setenv("TZ", "Europe/Berlin", 1);
  CreateNoteRequest create{.transcript = "hello"};
  UpdateNoteRequest update{.title = "New"};
  // The zone changes after the first two requests are made but before they are encoded.
  // Europe/Berlin in their JSON therefore shows that the zone is taken at construction, not at
  // encoding.
  setenv("TZ", "Asia/Tokyo", 1);
  CreateNoteRequest later{.transcript = "again"};
  // TZ belongs to the whole process, so it is put back, or removed if it was not set, before other
  // tests can see it.
  if (saved)
    setenv("TZ", savedValue.c_str(), 1);
  else
    unsetenv("TZ");

  EXPECT_EQ(encoded(create),
            nlohmann::json::parse(R"({"transcript":"hello","timezone":"Europe/Berlin"})"));
  EXPECT_EQ(encoded(update),
            nlohmann::json::parse(R"({"title":"New","timezone":"Europe/Berlin"})"));
  EXPECT_EQ(later.timezone, "Asia/Tokyo");

  auto decodedCreate = roundTrip<CreateNoteRequest>(R"({"transcript":"t","workflow_type":"meeting",
      "platform":"macos","duration_seconds":12.5,"title":"x","category":null})");
  EXPECT_FALSE(decodedCreate.timezone); // absent on the wire stays absent
  roundTrip<UpdateNoteRequest>(R"({"enhanced_text":"e","timezone":"UTC"})");
  expectFailures<CreateNoteRequest>({
      {R"({"title":"x"})", Kind::keyNotFound, "", "transcript"},
      {R"({"transcript":"x","duration_seconds":"1"})", Kind::typeMismatch, "duration_seconds",
       "Double"},
  });
}

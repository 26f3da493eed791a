// The small local stores (stars, writing styles) over a real settings file, read again by a
// second store as after a restart, and the roll-up notice's delegate.
#include "app/notes/ActionsRollUpService.h"
#include "app/notes/NoteStarsManager.h"
#include "app/notes/WritingStyleService.h"
#include "base/ManualClock.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/notifications/ScriptedNotificationCenter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace orv {
namespace {

using Json = nlohmann::json;
using IdSet = std::set<int64_t>;

// Each test gets its own folder and file. The store is held by pointer so a test can swap it for a
// second one over the same file, which stands in for a restart.
class NoteStoresTest : public ::testing::Test {
protected:
  std::filesystem::path file() const { return folder.path() / "settings.json"; }
  // A settings file as written on disk, then a fresh store over it.
  SettingsStore& storeWith(const Json& values) {
    // The stream is a temporary, so it closes and flushes at the end of this statement, before the
    // new store opens the file.
    std::ofstream(file()) << values.dump();
    store = std::make_unique<SettingsStore>(file());
    return *store;
  }
  // Replacing the pointer destroys the previous store, so references to it end here and a manager
  // built on it must not be used afterwards.
  SettingsStore& reopened() {
    store = std::make_unique<SettingsStore>(file());
    return *store;
  }

  // Must stay above `store`: members initialise in declaration order and the store's initialiser
  // calls file(), which reads `folder`. In teardown the store goes first, then the folder.
  testing::TempFolder folder{"orv-note-stores"};
  std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>(file());
};

TEST_F(NoteStoresTest, StarsToggleAndSurviveARestart) {
  {
    // The inner scope ends this manager before reopened() destroys the store it was built on.
    NoteStarsManager stars(*store);
    EXPECT_TRUE(stars.starredNoteIds.get().empty());
    stars.toggleStar(7);
    stars.toggleStar(9);
    stars.toggleStar(9); // twice: as before
    EXPECT_EQ(stars.starredNoteIds.get(), (IdSet{7}));
    // Adding 7 and 9, then removing 9, leaves [7] in the store as well as in the observable set.
    EXPECT_EQ(store->integerList(NoteStarsManager::starredKey), (std::vector<int64_t>{7}));
  }
  NoteStarsManager restarted(reopened());
  EXPECT_TRUE(restarted.isStarred(7));
  EXPECT_FALSE(restarted.isStarred(8)); // another note is not affected
}

TEST_F(NoteStoresTest, StoredStarValuesLoadAsASetOrAsNothing) {
  struct StarCase {
    Json stored;
    IdSet expected;
  };
  // Duplicates collapse, so [5, 5, 3] gives {3, 5}. One element of the wrong type drops the whole
  // list: [5, "6"] gives nothing, not {5}. The third row is a bare string where a list belongs.
  const StarCase cases[] = {
      {Json::array({5, 5, 3}), {3, 5}},
      {Json::array({5, "6"}), {}},
      {"5", {}},
      {Json::array(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    // The key is spelled out instead of taken from starredKey, so the first row also fails if the
    // stored name changes.
    NoteStarsManager stars(storeWith({{"starredNoteIds", c.stored}}));
    EXPECT_EQ(stars.starredNoteIds.get(), c.expected);
  }
  // A wrong value is replaced by the next toggle.
  NoteStarsManager stars(storeWith({{"starredNoteIds", "junk"}}));
  // The junk loaded as an empty set, so this toggle adds 4 and the saved list holds just that.
  stars.toggleStar(4);
  EXPECT_EQ(NoteStarsManager(reopened()).starredNoteIds.get(), (IdSet{4}));
}

// In nlohmann's brace lists, a list made up of pairs that start with a string becomes an object,
// and other lists become arrays. So {"email", "quick_list"} is an array, and the extra braces
// around the edit make an array of one object.
Json styleJson(const std::string& id, const std::string& name) {
  return {{"id", id},
          {"name", name},
          {"samples", {"Hi all"}},
          {"fingerprint",
           {{"avgSentenceLength", 12.5},
            {"formalityScore", 0.3},
            {"vocabularyLevel", 0.6},
            {"prefersBullets", true},
            {"greetingPattern", "Hi"},
            {"toneMarkers", {"warm"}},
            {"promptDescription", "Short and warm."}}},
          {"editHistory",
           {{{"id", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"},
             {"originalText", "hello"},
             {"editedText", "Hello!"},
             {"outputType", "email"},
             {"timestamp", 788918400.25}}}},
          {"appliesTo", {"email", "quick_list"}},
          {"isDefault", false}};
}

constexpr const char* kFirstId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr const char* kSecondId = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

// Styles are stored as a byte value holding JSON text, not as nested JSON, so the dumped text is
// copied byte by byte.
SettingsStore::Bytes bytesOf(const Json& value) {
  const std::string text = value.dump();
  return {std::vector<uint8_t>(text.begin(), text.end())};
}

TEST_F(NoteStoresTest, WritingStylesLoadWholeOrNotAtAll) {
  {
    WritingStyleService empty(*store);
    EXPECT_TRUE(empty.styles.get().empty());
    EXPECT_FALSE(empty.activeStyleId.get());
  }
  Json two = Json::array({styleJson(kFirstId, "Work"), styleJson(kSecondId, "Home")});
  // A missing key and an explicit null are the two ways a pattern can be absent; both must load as
  // no value.
  two[1]["fingerprint"].erase("greetingPattern");
  two[0]["fingerprint"]["closingPattern"] = nullptr;
  // One edit from styleJson plus 60 copies gives the 61 expected below.
  for (int i = 0; i < 60; ++i) // loading never trims the history
    two[1]["editHistory"].push_back(two[1]["editHistory"][0]);
  store->set(WritingStyleService::storageKey, bytesOf(two));
  // Stored in lower case but expected in upper case below, so loading normalises the UUID.
  store->set(WritingStyleService::activeStyleKey,
             std::string("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"));
  WritingStyleService service(reopened());
  ASSERT_EQ(service.styles.get().size(), 2u);
  const auto& first = service.styles.get()[0];
  EXPECT_EQ(first.id, kFirstId);
  EXPECT_EQ(first.name, "Work");
  EXPECT_EQ(first.fingerprint.greetingPattern, std::optional<std::string>("Hi"));
  EXPECT_FALSE(first.fingerprint.closingPattern);
  EXPECT_EQ(first.appliesTo, (std::vector<OutputType>{OutputType::email, OutputType::quickList}));
  EXPECT_DOUBLE_EQ(first.editHistory[0].timestamp, 788918400.25); // seconds since 2001
  EXPECT_FALSE(service.styles.get()[1].fingerprint.greetingPattern);
  EXPECT_EQ(service.styles.get()[1].editHistory.size(), 61u);
  // A UUID that names no style is kept all the same.
  EXPECT_EQ(service.activeStyleId.get(),
            std::optional<std::string>("A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11"));
  // Written back in the stored form: absent patterns are left out.
  const Json written = toJson(service.styles.get());
  // The input held null here, so the written form differs from what was loaded, yet decoding it
  // must give equal styles.
  EXPECT_FALSE(written[0]["fingerprint"].contains("closingPattern"));
  EXPECT_EQ(written[0]["editHistory"], two[0]["editHistory"]);
  EXPECT_EQ(decodeJsonValue<std::vector<WritingStyle>>(written).value, service.styles.get());

  struct BrokenCase {
    const char* why;
    std::function<void(Json&)> breakIt;
  };
  // Each row damages one style of the two, yet the whole list must come back empty.
  const BrokenCase broken[] = {
      {"an unknown output type in an edit",
       [](Json& s) { s[1]["editHistory"][0]["outputType"] = "memo"; }},
      {"a style id that is no UUID", [](Json& s) { s[0]["id"] = "style-1"; }},
      {"a missing key", [](Json& s) { s[0].erase("isDefault"); }},
      {"a value of another type", [](Json& s) { s[1]["samples"] = "Hi"; }},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.why);
    Json stored = Json::array({styleJson(kFirstId, "Work"), styleJson(kSecondId, "Home")});
    c.breakIt(stored);
    // `store` is read afresh in each pass because the reopened() calls below replace it.
    store->set(WritingStyleService::storageKey, bytesOf(stored));
    store->set(WritingStyleService::activeStyleKey, std::string("not a uuid"));
    WritingStyleService failed(reopened());
    EXPECT_TRUE(failed.styles.get().empty());
    EXPECT_FALSE(failed.activeStyleId.get());
    // This destroys the store under `failed`, so it has to come after the last use of that
    // service.
    EXPECT_TRUE(reopened().bytes(WritingStyleService::storageKey)); // left as it was
  }
}

TEST(ActionsRollUp, OnlyRollUpIdentifiersPostTheTapOnceOnTheMainExecutor) {
  ManualClock main;
  NotificationCenter center(main);
  ActionsRollUpService rollUp(main, center);
  int tapped = 0;
  center.addObserver(ActionsRollUpService::tappedNotification, [&](const Notification& n) {
    EXPECT_TRUE(n.object.is_null() && n.userInfo.is_null());
    ++tapped;
  });
  ScriptedNotificationCenter notices;
  // `notices` is declared after `rollUp` and so destroyed first, which keeps the delegate pointer
  // valid for its whole life.
  notices.setDelegate(&rollUp);
  struct TapCase {
    const char* identifier;
    int posts;
  };
  // The match is on the start of the identifier: a suffix such as "-7" is accepted, while a
  // shorter name or the same words after "daily-" post nothing.
  for (const TapCase& c : {TapCase{"actions-roll-up", 1}, TapCase{"actions-roll-up-7", 1},
                           TapCase{"actions", 0}, TapCase{"daily-actions-roll-up", 0}}) {
    SCOPED_TRACE(c.identifier);
    tapped = 0;
    EXPECT_TRUE(notices.respond(c.identifier)); // completed before the post runs
    EXPECT_EQ(tapped, 0);
    main.runPending();
    EXPECT_EQ(tapped, c.posts);
  }
  // The identifier is not a roll-up one, so banner and sound do not depend on the prefix.
  notices.add({"anything", "Open actions", "3 due today"}, nullptr);
  ASSERT_EQ(notices.shown.size(), 1u);
  EXPECT_EQ(notices.shown[0].presentation, unsigned(presentBanner | presentSound));
}

} // namespace
} // namespace orv

// The person style store on real files in a test folder, with the main executor on a manual
// clock: samples and their caps, the file's form, the application mapping, the migration, and
// publishing on the main executor.
#include "app/styles/PersonStyleStore.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/AtomicFile.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "base/testing/DamagedFiles.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <thread>

namespace orv::person_style_store_test {
namespace {

using Source = PersonStyle::Sample::Source;
using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// The id in upper case, the form in which the store hands ids out. The decoding test feeds the
// same id in lower case and expects this spelling back.
constexpr const char* styleA = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// Only the permission bits are returned. A path that cannot be read gives -1, which can never
// equal an expected mode such as 0600.
int mode(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

Texts textsOf(const PersonStyle& style) {
  Texts out;
  for (const auto& s : style.samples)
    out.push_back(s.text);
  return out;
}

// The store is built on first use, so a test can first lay down a file with writeFile() or a
// mapping with map(), and the store then loads them. Nothing reaches disk or settings outside the
// test's own folder and settings.
class PersonStyleStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The executor needs its clock before any store exists, because publishing goes through it.
    // From then on, work queued by other threads runs only when a test calls clock.runPending().
    MainExecutor::install(&clock);
    // A quarter second past a whole second, so that the file's whole seconds show.
    clock.setWallNow(WallTime(std::chrono::milliseconds(1'700'000'000'250)));
  }
  void TearDown() override {
    // The store goes first, while the executor it publishes through is still installed. The
    // executor is then detached from the clock, which dies with the fixture.
    store_.reset();
    MainExecutor::install(nullptr);
  }
  // The creation has no lock. A test that uses the store from several threads must therefore call
  // this once before it starts them.
  PersonStyleStore& store() {
    if (!store_)
      store_ = std::make_unique<PersonStyleStore>(folder, *settings, naming, clock);
    return *store_;
  }
  // A store that reads the file and settings afresh, as at the next start.
  std::unique_ptr<PersonStyleStore> reopened() {
    // It shares the folder and settings with store() but no memory, so whatever it shows must have
    // been saved.
    return std::make_unique<PersonStyleStore>(folder, *settings, naming, clock);
  }
  // An ASSERT in a helper leaves only the helper: after a failed write the test itself carries on.
  void writeFile(const std::string& bytes) {
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeFileAtomically(file(), bytes));
  }
  std::filesystem::path file() const { return folder / "people-styles.json"; }
  // Replaces the whole mapping rather than adding to it, and goes straight to the settings. A
  // store that is already open sees the new entries at its next lookup.
  void map(const std::map<std::string, std::string>& entries) {
    SettingsStore::Dictionary d;
    for (const auto& [k, v] : entries)
      d.entries[k] = v;
    settings->set(PersonStyleStore::linksKey, d);
  }

  // One level below the temporary folder, so that the store has to create it itself and its 0700
  // mode can be checked.
  std::filesystem::path folder = test::tempFolder("people") / "Orvindle";
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  ManualClock clock;
  // Gives the application name that the migration groups by, or nothing for an unknown key. " Mail
  // WEB " is untidy on purpose: trimmed and without its "web" ending, whatever the case, it is the
  // same name as "Mail".
  PersonStyleStore::Naming naming = [](const std::string& key) -> std::optional<std::string> {
    static const std::map<std::string, std::string> names{{"com.apple.mail", "Mail"},
                                                          {"com.apple.MobileSMS", "Messages"},
                                                          {"mail.example.com", " Mail WEB "}};
    auto it = names.find(key);
    return it == names.end() ? std::nullopt : std::optional(it->second);
  };
  // Declared last and so destroyed first, before the settings, naming and clock it was built with.
  std::unique_ptr<PersonStyleStore> store_;
};

TEST_F(PersonStyleStoreTest, AddingSamples) {
  const PersonStyle sam = store().addStyle("  Sam Hill \n");
  EXPECT_EQ(sam.name, "Sam Hill");
  EXPECT_EQ(sam.firstName(), "Sam");
  EXPECT_EQ(sam.created, clock.wallNow());

  // Case and spacing make no new sample; spaces alone are nothing.
  EXPECT_EQ(store().addSamples({"  Hello  There\n", "hello there", "   "}, Source::pasted, sam.id),
            1);
  auto style = *store().styleWithID(sam.id);
  ASSERT_EQ(style.samples.size(), 1u);
  // Only the ends are trimmed: the double space inside stays in the stored text, although the
  // comparison key ignores it. The first text has position 0, so its date is exactly the current
  // time.
  EXPECT_EQ(style.samples[0],
            (PersonStyle::Sample{"Hello  There", Source::pasted, clock.wallNow()}));

  // Positions count skipped texts too; an existing sample's key blocks a text.
  const std::string long2000 = std::string(1999, 'x') + "y";
  // Position 0 is a duplicate and position 1 is empty, so the two texts kept are at positions 2
  // and 3. The result counts the texts added, not those passed in.
  EXPECT_EQ(store().addSamples({"HELLO\tthere", "", long2000, "Ok"}, Source::export_, sam.id), 2);
  style = *store().styleWithID(sam.id);
  ASSERT_EQ(style.samples.size(), 3u);
  // A text is cut to its first 1,500 characters, so the "y" at position 2,000 is gone.
  EXPECT_EQ(style.samples[1].text, std::string(1500, 'x'));
  // Each date is the current time plus the text's position in milliseconds, which keeps samples of
  // one call in order: 2 ms for the long text, 3 ms for "Ok".
  EXPECT_EQ(style.samples[1].date, clock.wallNow() + 2ms);
  EXPECT_EQ(style.samples[2].date, clock.wallNow() + 3ms);
  EXPECT_EQ(style.exportSampleCount(), 2);
  EXPECT_EQ(style.pastedSampleCount(), 1);

  // Characters, not bytes: 1,500 emoji stay whole.
  std::string emoji;
  // One thumb with a skin tone is two code points and eight bytes, yet counts as one character.
  // 1,500 of them make 12,000 bytes; a cut by code points would leave only 750 thumbs, or 6,000
  // bytes.
  for (int i = 0; i < 1600; ++i)
    emoji += "👍🏽";
  store().addSamples({emoji}, Source::pasted, sam.id);
  EXPECT_EQ(store().styleWithID(sam.id)->samples.back().text.size(), 1500u * 8);
}

TEST_F(PersonStyleStoreTest, AStyleKeepsItsNewest1500Samples) {
  const PersonStyle sam = store().addStyle("Sam");
  Texts texts;
  for (int i = 0; i < 1499; ++i)
    texts.push_back("sample " + std::to_string(i));
  // One short of the cap, so that the next call of three crosses it.
  ASSERT_EQ(store().addSamples(texts, Source::export_, sam.id), 1499);
  // 1,499 and 3 make 1,502, so the two oldest, "sample 0" and "sample 1", fall out. The result is
  // still 3: dropped samples are not subtracted.
  EXPECT_EQ(store().addSamples({"new a", "new b", "new c"}, Source::pasted, sam.id), 3);
  const auto style = *store().styleWithID(sam.id);
  ASSERT_EQ(style.samples.size(), 1500u);
  EXPECT_EQ(style.samples.front().text, "sample 2");
  EXPECT_EQ(style.samples.back().text, "new c");
}

TEST_F(PersonStyleStoreTest, AnUnknownStyleGetsNothingYetSavesAndPublishes) {
  int changes = 0;
  store().changed.connect([&] { ++changes; });
  // A well-formed id that no style in this new store has. No file existed before, so the "[]" read
  // below was written by this very call.
  EXPECT_EQ(store().addSamples({"hello"}, Source::pasted, styleA), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(readWholeFile(file()), "[]");
}

TEST_F(PersonStyleStoreTest, TheFileHoldsWholeSecondsAndUpperCaseIds) {
  const PersonStyle sam = store().addStyle("Sam");
  store().addSamples({"one", "two"}, Source::export_, sam.id);
  const auto json = nlohmann::json::parse(*readWholeFile(file()));
  EXPECT_EQ(json[0]["id"], sam.id);
  // 1,700,000,000 seconds after the epoch, with the quarter second cut off.
  EXPECT_EQ(json[0]["created"], "2023-11-14T22:13:20Z");
  // Comparing the whole object also proves that a sample is written with these three keys and no
  // others.
  EXPECT_EQ(
      json[0]["samples"][1],
      (nlohmann::json{{"text", "two"}, {"source", "export"}, {"date", "2023-11-14T22:13:20Z"}}));
  // The styles hold people's own messages, so both the file and its folder are open to their owner
  // alone.
  EXPECT_EQ(mode(file()), 0600);
  EXPECT_EQ(mode(folder), 0700);

  // In memory 1 ms apart; read again, both carry the same whole second.
  const auto again = reopened()->styleWithID(sam.id);
  ASSERT_TRUE(again);
  const WallTime whole(std::chrono::seconds(1'700'000'000));
  EXPECT_EQ(again->created, whole);
  EXPECT_EQ(again->samples[0].date, whole);
  EXPECT_EQ(again->samples[1].date, whole);
  // With equal dates, only the position in the array still tells which sample came first, so
  // reading must keep that order.
  EXPECT_EQ(textsOf(*again), (Texts{"one", "two"}));
}

TEST_F(PersonStyleStoreTest, AnUndecodableFileReadsEmptyAndIsKeptAside) {
  // The good file also shows what the reader tolerates: a lower-case id, an unknown key and a date
  // with a zone offset. Each bad case below changes a single spot in it, and that one spot makes
  // the whole list unreadable, not just the sample concerned.
  const std::string good =
      R"([{"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","name":"Sam","extra":1,"samples":[)"
      R"({"text":"hi","source":"export","date":"2024-01-31T09:15:07Z"}],)"
      R"("created":"2024-01-31T09:15:07+13:00"}])";
  struct Case {
    std::string label, bytes;
    bool readable;
  } cases[] = {
      {"good", good, true},
      {"fraction", std::string(good).replace(good.find("07Z"), 3, "07.250Z"), false},
      {"source", std::string(good).replace(good.find("export"), 6, "pasted!"), false},
      {"missing key", std::string(good).replace(good.find(R"("name":"Sam",)"), 13, ""), false},
      {"bad id", std::string(good).replace(good.find("6f96"), 4, "zzzz"), false},
      {"wrong type", std::string(good).replace(good.find(R"("Sam")"), 5, "7"), false},
      {"not json", "[{", false},
      {"object", "{}", false},
  };
  for (const auto& c : cases) {
    // Starting without a folder keeps the files set aside by earlier cases out of this case's
    // count.
    std::filesystem::remove_all(folder);
    writeFile(c.bytes);
    auto loaded = reopened();
    ASSERT_EQ(loaded->people().size(), c.readable ? 1u : 0u) << c.label;
    if (c.readable) {
      EXPECT_EQ(loaded->people()[0].id, styleA);
      continue;
    }
    // The next change keeps the old bytes aside before it writes the list.
    loaded->addStyle("Jo");
    int asideFiles = 0;
    // Matched by prefix, since the rest of the name is left open here.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().starts_with("people-styles.json.corrupt-")) {
        ++asideFiles;
        EXPECT_EQ(readWholeFile(entry.path()), c.bytes) << c.label;
      }
    EXPECT_EQ(asideFiles, 1) << c.label;
    // The new file holds only "Jo": nothing is salvaged from the unreadable bytes.
    EXPECT_EQ(reopened()->people().size(), 1u) << c.label;
  }
}

TEST_F(PersonStyleStoreTest, FindOrCreateAppStyle) {
  // The name is trimmed and then loses a final " Web", leaving "Slack".
  const PersonStyle slack =
      store().findOrCreateAppStyle({"com.tinyspeck.slackmacgap"}, " Slack Web\t");
  EXPECT_EQ(slack.name, "Slack");
  EXPECT_EQ(store().styleIDForApp("com.tinyspeck.slackmacgap"), slack.id);
  // The key is mapped by now, so the style comes back unchanged and the name "Other" is ignored.
  EXPECT_EQ(store().findOrCreateAppStyle({"com.tinyspeck.slackmacgap"}, "Other"), slack);
  EXPECT_EQ(store().findOrCreateAppStyle({"x.only.spaces"}, "   ").name, "Someone");
  EXPECT_EQ(store().findOrCreateAppStyle({"y"}, "Notes web").name, "Notes");
  // Only a separate last word "web" is dropped, in any case. "website" merely starts with it and
  // stays whole.
  EXPECT_EQ(store().findOrCreateAppStyle({"z"}, "website").name, "website");

  // The first mapped key names a removed style: a new style, and every key points at it,
  // also one that named another style.
  const PersonStyle gone = store().addStyle("Gone");
  store().setStyleForApps(gone.id, {"a.first"});
  store().remove(gone.id);
  // remove() has already taken the entry of "a.first" away, so the stale link is put back by hand.
  // "c.bad" holds no valid id and is passed over, which makes "a.first" the first mapped key
  // although it is second in the list. The live style behind "b.second" is then not used.
  map({{"a.first", gone.id}, {"b.second", slack.id}, {"c.bad", "not-a-uuid"}});
  const PersonStyle fresh = store().findOrCreateAppStyle({"c.bad", "a.first", "b.second"}, "Mail");
  EXPECT_NE(fresh.id, slack.id);
  EXPECT_NE(fresh.id, gone.id);
  for (const char* key : {"a.first", "b.second", "c.bad"})
    EXPECT_EQ(store().styleIDForApp(key), fresh.id) << key;
}

TEST_F(PersonStyleStoreTest, TwoThreadsAskingForOneApplicationGetOneStyle) {
  // Builds the store before the threads start, as its creation in the fixture is unguarded.
  store();
  // A new key each round gives the two threads twenty separate chances to collide.
  for (int round = 0; round < 20; ++round) {
    const std::string key = "com.example.app" + std::to_string(round);
    PersonStyle first, second;
    std::thread a([&] { first = store().findOrCreateAppStyle({key}, "App"); });
    std::thread b([&] { second = store().findOrCreateAppStyle({key}, "App"); });
    a.join();
    b.join();
    EXPECT_EQ(first.id, second.id) << round;
  }
  // The styles were added off the main thread, so people() does not show them until the queue has
  // run.
  clock.runPending();
  // One style per round. A leftover from a thread that came second would push the count above 20.
  EXPECT_EQ(store().people().size(), 20u);
}

TEST_F(PersonStyleStoreTest, StyleForContext) {
  const PersonStyle editor = store().addStyle("Editor");
  const PersonStyle insiders = store().addStyle("Insiders");
  const PersonStyle site = store().addStyle("Site");
  // Chrome itself is mapped too, so that a browser with an unmapped host can show that its own
  // entry is not used as a fallback.
  map({{"com.microsoft.VSCode", editor.id},
       {"com.microsoft.VSCodeInsiders", insiders.id},
       {"docs.example.org", site.id},
       {"com.google.Chrome", editor.id}});
  auto context = [](std::optional<std::string> bundle, std::optional<std::string> host = {}) {
    return std::optional(NoteSourceContext{"App", std::move(bundle), std::move(host)});
  };
  auto nameFor = [&](const std::optional<NoteSourceContext>& c) {
    auto style = store().styleForContext(c);
    return style ? style->name : std::string("-");
  };
  EXPECT_EQ(nameFor(context("com.microsoft.VSCodeInsiders")), "Insiders"); // its own key wins
  EXPECT_EQ(nameFor(context("com.google.Chrome", "www.Docs.example.org")), "Site");
  EXPECT_EQ(nameFor(context("com.google.Chrome", "other.example.org")), "-");
  EXPECT_EQ(nameFor(std::nullopt), "-");
  EXPECT_EQ(nameFor(context(std::nullopt)), "-");
  // Without its own entry, the catalogue's destination id.
  store().setStyleForApps(std::nullopt, {"com.microsoft.VSCodeInsiders"});
  // With its own entry gone, the Insiders id resolves to the family's "com.microsoft.VSCode",
  // which is mapped to Editor.
  EXPECT_EQ(nameFor(context("com.microsoft.VSCodeInsiders")), "Editor");
  // A mapping with any value that is not a string reads as empty.
  SettingsStore::Dictionary broken;
  broken.entries = {{"com.microsoft.VSCode", editor.id}, {"n", 3}};
  settings->set(PersonStyleStore::linksKey, broken);
  EXPECT_EQ(nameFor(context("com.microsoft.VSCode")), "-");
}

TEST_F(PersonStyleStoreTest, RemoveDropsTheStyleAndItsMappingOnly) {
  const PersonStyle a = store().addStyle("A");
  const PersonStyle b = store().addStyle("B");
  store().setStyleForApps(a.id, {"one", "two"});
  store().setStyleForApps(b.id, {"three"});
  store().remove(a.id);
  EXPECT_EQ(store().appMapping(), (std::map<std::string, std::string>{{"three", b.id}}));
  EXPECT_FALSE(store().styleWithID(a.id));
  // Read from disk, so the removal was saved as well as made in memory.
  const auto again = reopened()->people();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].id, b.id);
}

TEST_F(PersonStyleStoreTest, MigrationSplitsAStyleByApplicationName) {
  const std::string before =
      R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Work","samples":[)"
      R"({"text":"hi","source":"pasted","date":"2024-01-31T09:15:07Z"}],)"
      R"("created":"2024-01-31T09:15:07Z"},)"
      R"({"id":"11111111-2222-4333-8444-555555555555","name":"Unmapped","samples":[],)"
      R"("created":"2024-01-31T09:15:07Z"}])";
  writeFile(before);
  // Three keys share one style but carry only two names, so the style must split in two. The
  // orphan key points at an id that the file lacks.
  map({{"com.apple.mail", styleA},
       {"com.apple.MobileSMS", styleA},
       {"mail.example.com", styleA},
       {"orphan.key", "99999999-2222-4333-8444-555555555555"}});

  // The migration has already run when the first call returns the list.
  const auto people = store().people();
  ASSERT_EQ(people.size(), 3u);
  // The Mail group keeps the old id, although "com.apple.MobileSMS" sorts before "com.apple.mail"
  // byte by byte. Key order therefore does not decide who keeps it.
  EXPECT_EQ(people[0].id, styleA);
  EXPECT_EQ(people[0].name, "Mail"); // "Mail" and " Mail WEB " are one name
  EXPECT_EQ(people[1].name, "Unmapped");
  // The split-off style goes to the end, so styles already in the list keep their places.
  EXPECT_EQ(people[2].name, "Messages");
  EXPECT_NE(people[2].id, styleA);
  // The new style starts with a full copy of the samples and the creation date; only its id and
  // name differ.
  EXPECT_EQ(people[2].samples, people[0].samples);
  EXPECT_EQ(people[2].created, people[0].created);
  // Only the Messages key moves to the new id. The orphan entry is carried over untouched.
  EXPECT_EQ(store().appMapping(), (std::map<std::string, std::string>{
                                      {"com.apple.MobileSMS", people[2].id},
                                      {"com.apple.mail", styleA},
                                      {"mail.example.com", styleA},
                                      {"orphan.key", "99999999-2222-4333-8444-555555555555"}}));
  // The backup is the old file byte for byte, not the list written out again.
  EXPECT_EQ(readWholeFile(folder / "people-styles.before-app-styles.json"), before);
  EXPECT_TRUE(settings->boolValue(PersonStyleStore::migratedKey));

  // Once done, a later start changes nothing.
  const auto after = readWholeFile(file());
  // Puts the two names back on one style, which would split again if the flag did not stop it.
  map({{"com.apple.mail", styleA}, {"com.apple.MobileSMS", styleA}});
  EXPECT_EQ(reopened()->people().size(), 3u);
  EXPECT_EQ(readWholeFile(file()), after);
}

TEST_F(PersonStyleStoreTest, MigrationWithAnEmptyMappingOnlySetsTheFlag) {
  const std::string before = R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Work",)"
                             R"("samples":[],"created":"2024-01-31T09:15:07Z"}])";
  writeFile(before);
  EXPECT_EQ(store().people().size(), 1u);
  EXPECT_TRUE(settings->boolValue(PersonStyleStore::migratedKey));
  // Without a mapping there is nothing to split, so the file keeps its exact bytes and no backup
  // is made.
  EXPECT_EQ(readWholeFile(file()), before);
  EXPECT_FALSE(std::filesystem::exists(folder / "people-styles.before-app-styles.json"));
}

TEST_F(PersonStyleStoreTest, ChangesArePublishedOnTheMainExecutor) {
  int changes = 0;
  store().changed.connect([&] { ++changes; });
  // On the main executor's thread: at once.
  store().addStyle("Here");
  EXPECT_EQ(store().people().size(), 1u);
  EXPECT_EQ(changes, 1);

  // From another thread: queued until the main executor runs.
  std::thread([&] {
    store().addStyle("There");
    // Clearing a key that was never mapped still counts as a change, so this thread queues two
    // publications and the count goes from 1 to 3.
    store().setStyleForApps(std::nullopt, {"k"});
  }).join();
  EXPECT_EQ(store().people().size(), 1u);
  EXPECT_EQ(changes, 1);
  clock.runPending();
  EXPECT_EQ(store().people().size(), 2u);
  EXPECT_EQ(changes, 3);

  // The published copy may be set alone; the stored list does not follow.
  store().setPeople({});
  EXPECT_TRUE(store().people().empty());
  // "Here" and "There" are both still in the file.
  EXPECT_EQ(reopened()->people().size(), 2u);
}

TEST_F(PersonStyleStoreTest, QueuedWorkDoesNotOutliveTheStore) {
  // Leaves one publication in the queue, meant for a store that is destroyed before it can run.
  std::thread([&] { store().addStyle("Later"); }).join();
  store_.reset();
  // The queued call is not withdrawn; it still runs and is counted, but must do nothing with the
  // store that is gone.
  EXPECT_EQ(clock.runPending(), 1);
}

// Anything else in place of the styles file: the store starts empty, keeps the thing aside and
// writes the next style to a new file.
TEST_F(PersonStyleStoreTest, StartsOverEveryDamagedFileAndKeepsItAside) {
  for (auto damage : orv::testing::allFileDamages()) {
    SCOPED_TRACE(orv::testing::fileDamageName(damage));
    // Drops the store of the previous round, so that the next store() call reads the newly damaged
    // file.
    store_.reset();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(orv::testing::makeDamagedFile(file(), damage));
    EXPECT_TRUE(store().people().empty());
    store().addStyle("Sam");
    EXPECT_FALSE(orv::testing::setAsideFileOf(file()).empty()) << "the damaged file is kept";
    // Only "Sam" is there, so the replacement file is readable and the styles of earlier rounds
    // are gone.
    EXPECT_EQ(reopened()->people().size(), 1u);
  }
}

} // namespace
} // namespace orv::person_style_store_test

// The correction candidate file and the correction learning service: the excluded
// applications, the pickable ones, learned spellings and where pasted text sits in a field.
#include "app/dictation/corrections/CorrectionCandidateStore.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "base/StrictJson.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <fstream>

using namespace orv;
namespace fs = std::filesystem;

namespace {

using Service = CorrectionLearningService;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned.
fs::path writeCandidates(const std::string& text) {
  auto file = test::tempFolder("candidates") / "correction_candidates.json";
  std::ofstream(file) << text;
  return file;
}

std::string candidateJson(const std::string& correct, double lastSeenAt, bool promoted,
                          bool declined = false) {
  return R"({"wrongWord":"x","correctWord":")" + correct +
         R"(","occurrenceCount":2,"firstSeenAt":0,"lastSeenAt":)" + std::to_string(lastSeenAt) +
         R"(,"promoted":)" + (promoted ? "true" : "false") + R"(,"declined":)" +
         (declined ? "true" : "false") + "}";
}

Workspace::RunningApplication runningApp(const std::string& name, const std::string& id,
                                         bool regular = true, int pid = 100) {
  return {Workspace::Application{name, id, pid},
          regular ? Workspace::ActivationPolicy::regular : Workspace::ActivationPolicy::accessory};
}

} // namespace

TEST(CorrectionCandidateStore, DecodesOptionalKeysAndThe2001EpochAndRefusesAnyBadRecord) {
  // The record leaves out wrongVariants, promoted and declined, which must then read as empty or
  // false, and it carries an unknown key that must be ignored.
  auto file = writeCandidates(
      R"([{"wrongWord":"teh","correctWord":"the","occurrenceCount":3,"firstSeenAt":0,)"
      R"("lastSeenAt":86400.5,"extra":1}])");
  auto list = CorrectionCandidateStore(file).candidates();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].wrongVariants.empty());
  EXPECT_FALSE(list[0].promoted);
  EXPECT_FALSE(list[0].declined);
  // Stored times count seconds from the start of 2001 in UTC, which is 978,307,200 in Unix time.
  // The fraction must survive too: 86400.5 seconds are 86,400,500 milliseconds.
  EXPECT_EQ(list[0].firstSeenAt, WallTime(std::chrono::seconds(978'307'200)));
  EXPECT_EQ(list[0].lastSeenAt - list[0].firstSeenAt, std::chrono::milliseconds(86'400'500));

  // Encoding writes all eight keys, and reads back equal.
  list[0].wrongVariants = {{"teh", 2}, {"hte", 1}};
  list[0].promoted = true;
  auto text = encodeJson(list);
  ASSERT_TRUE(text);
  EXPECT_EQ(CorrectionCandidateStore(writeCandidates(*text.text)).candidates(), list);
  auto other = list;
  // Changes one variant count and nothing else, to show that equality looks inside the variants.
  other[0].wrongVariants["hte"] = 2;
  EXPECT_NE(other, list);

  // In order: a missing lastSeenAt, a date given as text, a sound record beside a broken one, a
  // bare object instead of a list, an empty list and plain text. The third shows that one broken
  // record empties the whole result.
  const std::string refused[] = {
      R"([{"wrongWord":"a","correctWord":"b","occurrenceCount":1,"firstSeenAt":0}])",
      R"([{"wrongWord":"a","correctWord":"b","occurrenceCount":1,"firstSeenAt":0,)"
      R"("lastSeenAt":"2026-01-01T00:00:00Z"}])",
      "[" + candidateJson("good", 1, true) + R"(,{"wrongWord":"a"}])",
      candidateJson("lone", 1, true),
      "[]",
      "not json",
  };
  for (const auto& body : refused)
    EXPECT_TRUE(CorrectionCandidateStore(writeCandidates(body)).candidates().empty()) << body;
  // A file that does not exist reads as an empty list, not as an error.
  EXPECT_TRUE(CorrectionCandidateStore(fs::path("/nonexistent/c.json")).candidates().empty());
  EXPECT_EQ(CorrectionCandidateStore().url.filename(), "correction_candidates.json");
  EXPECT_EQ(CorrectionCandidateStore().url.parent_path().filename(), "OrvindleMac");
}

// Candidates are taken in list order, and the first one considered claims its word, compared
// without case or accents. A promoted candidate is considered at any age, an unpromoted one just
// within the window. A claim by a declined or unpromoted candidate yields no spelling, yet still
// blocks later ones for the same word.
TEST(CorrectionLearning, LearnedSpellingsTakeTheFirstConsideredCandidateOfEachWord) {
  const double now = 1'000'000'000; // seconds after 2001
  // Thirty days in seconds, 30 × 86,400. The bound is inclusive: a candidate seen exactly this
  // long ago still claims its word, and one second more releases it.
  const double window = 2'592'000;
  struct Case {
    const char* name;
    std::vector<std::string> candidates;
    std::vector<std::string> expected;
  } cases[] = {
      {"old promoted counts",
       {candidateJson("Kubernetes", now - 400 * 86400, true)},
       {"Kubernetes"}},
      {"declined never counts", {candidateJson("Nope", now, true, true)}, {}},
      {"edge of the window is considered",
       {candidateJson("edge", now - window, false), candidateJson("Edge", now, true)},
       {}},
      {"older than the window claims nothing",
       {candidateJson("edge", now - window - 1, false), candidateJson("Edge", now, true)},
       {"Edge"}},
      {"recent unpromoted hides a later promoted",
       {candidateJson("resume", now - 10, false), candidateJson("R\\u00e9sum\\u00e9", now, true)},
       {}},
      {"declined hides a later promoted",
       {candidateJson("kiwi", now, false, true), candidateJson("Kiwi", now, true)},
       {}},
      {"first of two promoted wins",
       {candidateJson("Kiwi", now, true), candidateJson("kiwi", now, true),
        candidateJson("Mango", now, true)},
       {"Kiwi", "Mango"}},
  };
  // The rows give times relative to 2001, so the current time must be built from the same
  // reference date or the window would be off by decades.
  const WallTime at = CorrectionCandidate::referenceDate() + std::chrono::seconds(int64_t(now));
  for (const auto& c : cases) {
    std::string body = "[";
    for (size_t i = 0; i < c.candidates.size(); ++i)
      body += (i ? "," : "") + c.candidates[i];
    auto list = CorrectionCandidateStore(writeCandidates(body + "]")).candidates();
    // A refused file would give an empty list and let the rows that expect no spellings pass for
    // the wrong reason, so the record count is checked first.
    ASSERT_EQ(list.size(), c.candidates.size()) << c.name;
    EXPECT_EQ(Service::learnedSpellings(list, at), c.expected) << c.name;
  }
}

// The second call must return the stored words without running the callback again, which the
// counter shows.
TEST(CorrectionLearning, PromotedWordsAreWorkedOutOncePerRun) {
  int computed = 0;
  PromotedKeywordCache cache;
  auto compute = [&] {
    ++computed;
    return std::vector<std::string>{"Once"};
  };
  EXPECT_EQ(cache.words(compute), std::vector<std::string>{"Once"});
  EXPECT_EQ(cache.words(compute), std::vector<std::string>{"Once"});
  EXPECT_EQ(computed, 1);
}

TEST(CorrectionLearning, ExclusionsAreSeededOnceNormalisedAndEditedIgnoringCase) {
  auto settings = test::freshSettings();
  // A missing or empty identifier counts as excluded, so an application that cannot be identified
  // is not learned from.
  EXPECT_TRUE(Service::isExcluded(std::nullopt, *settings));
  EXPECT_TRUE(Service::isExcluded(std::string(), *settings));
  EXPECT_TRUE(Service::isExcluded(Service::ownBundleIdentifier(), *settings));
  EXPECT_TRUE(Service::isExcluded(std::string("COM.BITWARDEN.DESKTOP"), *settings)); // seeds
  // The Linux password managers by their desktop ids.
  for (const char* id : {"org.keepassxc.KeePassXC", "bitwarden", "1password",
                         "org.gnome.seahorse.Application", "enpass"})
    EXPECT_TRUE(Service::isExcluded(std::string(id), *settings)) << id;
  EXPECT_FALSE(Service::isExcluded(std::string("org.gnome.TextEditor"), *settings));

  // Starts again from unseeded settings, because the calls above have already seeded the first
  // ones.
  settings = test::freshSettings();
  // Reading trims the entries, drops blank ones and keeps the first of two that differ in case
  // alone. Four stored entries shrink to "org.acme.App", and the defaults follow it.
  settings->set(Service::excludedAppsKey,
                std::vector<std::string>{"  org.acme.App ", "ORG.ACME.APP", "", "\n"});
  std::vector<std::string> expected{"org.acme.App"};
  const auto& defaults = Service::defaultExcludedApps();
  expected.insert(expected.end(), defaults.begin(), defaults.end());
  EXPECT_EQ(Service::excludedApps(*settings), expected);
  // Reading the list also writes it back in its cleaned form and sets the seeded flag, so a plain
  // read changes the settings.
  EXPECT_EQ(settings->stringList(Service::excludedAppsKey), expected);
  EXPECT_EQ(settings->boolean(Service::exclusionsSeededKey), true);

  // The identifier is given in another case than the stored one and must still match. The seeded
  // flag keeps the next read from adding the default back.
  Service::removeExcludedApp("com.DASHLANE.dashlane", *settings);
  std::erase(expected, "com.dashlane.Dashlane");
  EXPECT_EQ(Service::excludedApps(*settings), expected); // removed for good
  // Adding an entry that differs from a stored one in case alone changes nothing, and the stored
  // spelling stays.
  Service::addExcludedApp("ORG.acme.app", *settings);
  EXPECT_EQ(Service::excludedApps(*settings), expected);
  Service::addExcludedApp(" org.new.App ", *settings);
  expected.push_back("org.new.App");
  EXPECT_EQ(Service::excludedApps(*settings), expected);

  // A stored value that is not a list of texts reads as empty.
  settings->set(Service::excludedAppsKey, std::string("org.acme.App"));
  EXPECT_TRUE(Service::excludedApps(*settings).empty());
}

TEST(CorrectionLearning, AListSeededBeforeTheLinuxDefaultsGetsThemOnce) {
  auto settings = test::freshSettings();
  // The older flag is set and the Linux one is not, so the next read must add just the Linux
  // identifiers.
  settings->set(Service::exclusionsSeededKey, true);
  settings->set(Service::excludedAppsKey, std::vector<std::string>{"org.acme.App", "KEEPASSXC"});
  std::vector<std::string> expected{"org.acme.App", "KEEPASSXC"};
  // "keepassxc" is skipped because the list already holds it as "KEEPASSXC", and the spelling
  // found there is kept.
  for (const std::string& id : Service::linuxExcludedApps())
    if (id != "keepassxc")
      expected.push_back(id);
  EXPECT_EQ(Service::excludedApps(*settings), expected);
  EXPECT_EQ(settings->boolean(Service::linuxExclusionsSeededKey), true);
  // What the user removes afterwards stays removed.
  Service::removeExcludedApp("bitwarden", *settings);
  std::erase(expected, "bitwarden");
  EXPECT_EQ(Service::excludedApps(*settings), expected);
}

TEST(CorrectionLearning, PickableAppsAreRegularUnlistedDistinctAndSortedByName) {
  auto settings = test::freshSettings();
  ScriptedWorkspace workspace;
  // Dropped are the accessory application, the excluded one, those without a name or an
  // identifier, and this program itself, recognised by its identifier or by its process id. Of two
  // instances whose identifiers differ in case alone, the first one listed stays.
  workspace.setRunningApplications({
      runningApp("gamma", "org.gamma"),
      runningApp("Beta", "org.beta", true, 1),
      runningApp("Beta again", "ORG.BETA", true, 2), // a second instance
      runningApp("alpha", "org.alpha"),
      runningApp("Helper", "org.helper", false),
      runningApp("Bitwarden", "com.bitwarden.desktop"), // excluded by default
      runningApp("Us", Service::ownBundleIdentifier()),
      runningApp("Our window", "org.some.id", true, int(::getpid())),
      {Workspace::Application{std::nullopt, "org.unnamed", 5}, {}},
      {Workspace::Application{"No id", std::nullopt, 6}, {}},
      runningApp("Beta twin", "org.beta.twin"), // equal names keep the workspace's order
  });
  auto apps = Service::pickableApps(workspace, *settings);
  // Sorting ignores case: by plain character codes "Beta" would come before "alpha".
  std::vector<Service::PickableApp> expected{{"alpha", "org.alpha"},
                                             {"Beta", "org.beta"},
                                             {"Beta twin", "org.beta.twin"},
                                             {"gamma", "org.gamma"}};
  EXPECT_EQ(apps, expected);
}

TEST(CorrectionLearning, DisplayNamesComeFromTheDesktopEntriesElseTheLinuxApplication) {
  auto folder = test::tempFolder("apps");
  std::ofstream(folder / "acme-notes.desktop")
      << "[Desktop Entry]\nType=Application\nName=Acme Notes\nExec=acme-notes\n";
  std::ofstream(folder / "google-chrome.desktop")
      << "[Desktop Entry]\nType=Application\nName=Google Chrome\nExec=chrome\n";
  DesktopEntries entries({folder});
  // An identifier is looked up among the desktop entries, also through its Linux counterpart, so
  // "com.google.Chrome" finds google-chrome.desktop. One without an entry or a known counterpart
  // comes back unchanged. The last two rows hold paths, which must not be followed to a desktop
  // file even though one of them names a file that exists.
  struct Case {
    std::string id, name;
  } cases[] = {
      {"acme-notes", "Acme Notes"},
      {"com.google.Chrome", "Google Chrome"},
      {"com.1password.1password", "com.1password.1password"},
      // Not installed: the Linux application the identifier stands for, never the identifier.
      {"com.apple.mail", "Evolution"},
      {"com.apple.finder", "Files"},
      {"../acme-notes", "../acme-notes"},
      {(folder / "acme-notes.desktop").string(), (folder / "acme-notes.desktop").string()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Service::appDisplayName(c.id, entries), c.name) << c.id;
}

TEST(CorrectionLearning, InsertedTextIsFoundBeforeTheCursorElseAtTheEnd) {
  // Positions are UTF-16 units. With the cursor at 11 in "Hello world!", the five units before it
  // match, so the text starts at 11 - 5 = 6. If nothing matches there, or the cursor lies outside
  // the value, the end of the value is tried, which is why a trailing "!" gives no result. Empty
  // text is not found anywhere.
  struct Case {
    std::string value;
    int64_t cursor;
    std::string text;
    std::optional<int64_t> expected;
  } cases[] = {
      {"Hello world!", 11, "world", 6},
      {"Hello world", 0, "world", 6},
      {"Hello world", 5, "", std::nullopt},
      {"Hello world!", 40, "world", std::nullopt},
      {"Hello world!", 12, "world", std::nullopt},
      {"\xF0\x9F\x98\x80 caf\xC3\xA9!", 7, "caf\xC3\xA9", 3}, // UTF-16 units: the emoji is 2
      {"caf"
       "e\xCC\x81",
       5, "caf\xC3\xA9", 1},                     // canonically equal, 5 units
      {"say caf\xC3\xA9", 0, "cafe\xCC\x81", 3}, // at the end, text 5 units
  };
  for (const auto& c : cases)
    EXPECT_EQ(locateInsertedText(c.value, c.cursor, c.text), c.expected)
        << c.value << " @" << c.cursor;
}

TEST(CorrectionLearning, TheWatchSlotIsCancelledAndEmptied) {
  // The service is shared by the whole process, so the slot must be empty again when the test
  // ends.
  auto& service = Service::shared();
  service.cancelWatch(); // an empty slot: nothing happens
  Cancellable task;
  service.watch = task;
  service.cancelWatch();
  // The local task reports the cancellation made through the slot, so the handle stored there
  // shares its state with the one that was assigned.
  EXPECT_TRUE(task.isCancelled());
  EXPECT_FALSE(service.watch);
}

/*
 * Checks, through tables of inputs and expected results, how the place a dictation came from is
 * turned into a pocket, a label, a linked person style, a list of style choices and follow-up
 * apps. A source is a name with an optional bundle id and an optional web host, and the host
 * matters when the app is a browser. Stored overrides and links take precedence over the built-in
 * tables. StyleLabel works on shared stores and must undo its changes, while the other tests that
 * need settings make fresh ones.
 */
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/destination/DictationFocusTracker.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/styles/PersonStyleStore.h"
#include "base/UnicodeText.h"

#include <set>

using namespace orv;
using std::nullopt;
using App = MeetingAction::App;

namespace {
// A null bundle gives a source with no bundle id, while an empty string gives an id that is
// present but empty. SuggestedPocket tries both and expects no pocket from either.
NoteSourceContext src(const char* bundle, std::optional<std::string> host = nullopt,
                      const char* name = "App") {
  return {name, bundle ? std::optional<std::string>(bundle) : nullopt, host};
}
} // namespace

TEST(SourceContextStyle, TablesHoldTheListedCounts) {
  size_t hosts = 0;
  // The set drops repeats, so equal totals show that no host is listed twice. A host added to the
  // table raises both expected numbers.
  std::set<std::string> unique;
  for (const auto& row : sitePocketTable())
    for (const auto& h : row.entries) {
      ++hosts;
      unique.insert(h);
    }
  EXPECT_EQ(hosts, 57u);
  EXPECT_EQ(unique.size(), 57u);
  std::vector<size_t> sizes;
  for (const auto& row : appPocketTable())
    sizes.push_back(row.entries.size());
  // One size per row, in table order, so moving an entry from one row to another fails here even
  // though the sum stays at 60.
  EXPECT_EQ(sizes, (std::vector<size_t>{10, 9, 10, 6, 4, 21}));
}

TEST(SourceContextStyle, SuggestedPocket) {
  auto defaults = test::freshSettings();
  // Two overrides can be used and two cannot: "letter" names no pocket and 3 is not a string.
  // Those two apps fall back to their built-in note, and the bad entries do not disturb the good
  // ones beside them.
  defaults->set(workflowOverridesKey,
                SettingsStore::Dictionary{{{"com.apple.Terminal", "email"},
                                           {"dev.warp", "letter"},
                                           {"net.kovidgoyal.kitty", 3},
                                           {"com.google.Chrome.beta", "list"}}});
  // The row for com.apple.mailx shows that starting with the letters of com.apple.mail does not
  // make a match. For a browser the host decides, and an unlisted or absent host gives no pocket
  // instead of a default one.
  struct Case {
    std::optional<NoteSourceContext> source;
    std::optional<PocketType> expected;
  } cases[] = {
      {nullopt, nullopt},
      {src(nullptr), nullopt},
      {src(""), nullopt},
      {src("com.tinyspeck.slackmacgap"), PocketType::text},
      {src("com.apple.dt.Xcode"), PocketType::note},
      {src("com.microsoft.teams"), PocketType::meeting},
      {src("com.jetbrains.intellij"), PocketType::note},
      {src("com.apple.reminders"), PocketType::note},
      {src("org.telegram.desktop"), PocketType::text},
      {src("com.apple.mailx"), nullopt},
      {src("com.google.Chrome", "mail.google.com"), PocketType::email},
      {src("com.google.Chrome", "www.Reddit.com"), PocketType::social},
      {src("com.google.Chrome", "unlisted.example"), nullopt},
      {src("com.google.Chrome"), nullopt},
      {src("com.apple.Terminal"), PocketType::email},  // override
      {src("dev.warp"), PocketType::note},             // override naming no kind is ignored
      {src("net.kovidgoyal.kitty"), PocketType::note}, // a number is ignored
      {src("com.google.Chrome.beta", "mail.google.com"), PocketType::list}, // browser override wins
  };
  for (const auto& c : cases)
    EXPECT_EQ(suggestedPocket(c.source, *defaults), c.expected)
        << (c.source ? c.source->bundleIdentifier.value_or("(none)") : "(no source)");
}

TEST(SourceContextStyle, PocketForWebHost) {
  struct Case {
    std::optional<std::string> host;
    std::optional<PocketType> expected;
  } cases[] = {
      {nullopt, nullopt},
      {"www.", nullopt},
      {"mail.google.com", PocketType::email},
      {"Outlook.Office365.com", PocketType::email},
      {"web.whatsapp.com", PocketType::text},
      {"github.com", PocketType::note},
      {"gist.github.com", PocketType::note},
      {"twitter.com", PocketType::social},
      {"us02web.zoom.us", PocketType::meeting},
      {"trello.com", PocketType::list},
      {"nottrello.com", nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pocketForWebHost(c.host), c.expected) << c.host.value_or("(none)");
}

TEST(SourceContextStyle, StyleLabel) {
  // The label reads the standard store (throwaway HOME) and the shared person-style store.
  auto& defaults = SettingsStore::standard();
  // Added before the links are written, because the link stores the id this call returns.
  const PersonStyle sam = PersonStyleStore::shared().addStyle("Sam");
  // A lower-case id in the mapping names the style as well.
  defaults.set(PersonStyleStore::linksKey,
               SettingsStore::Dictionary{{{"com.apple.MobileSMS", UnicodeText::lowercased(sam.id)},
                                          {"mail.google.com", "not-a-uuid"}}});
  struct Case {
    std::optional<NoteSourceContext> source;
    std::string expected;
  } cases[] = {
      {nullopt, "Matching the app you are in"},
      {src("com.tinyspeck.slackmacgap", nullopt, "Slack"), "Slack \u00B7 text"},
      {src("com.google.Chrome", "www.unlisted.example", "Google Chrome"),
       "unlisted.example \u00B7 general"},
      {src("com.google.Chrome", nullopt, "Google Chrome"), "Google Chrome \u00B7 general"},
      {src("com.google.Chrome", "mail.google.com", "Google Chrome"),
       "mail.google.com \u00B7 email"},
      {src("com.apple.MobileSMS", nullopt, "Messages"), "Your Sam style"},
      {src("com.example.thing", "docs.example", "Thing"), "Thing \u00B7 general"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(styleLabel(c.source, defaults), c.expected);
  // Both stores outlive this test, so the link and the style are taken out again to keep them from
  // reaching tests that run later in the same process.
  defaults.remove(PersonStyleStore::linksKey);
  PersonStyleStore::shared().remove(sam.id);
}

TEST(SourceContextStyle, PersonStyleLinkFallsBackToTheDestinationId) {
  auto defaults = test::freshSettings();
  PersonStyleStore store(test::tempFolder("people"), *defaults);
  const PersonStyle sam = store.addStyle("Sam");
  // The link is stored under com.microsoft.VSCode only. The Insiders build has no link of its own
  // and finds Sam through the id of the destination it belongs to.
  defaults->set(PersonStyleStore::linksKey,
                SettingsStore::Dictionary{{{"com.microsoft.VSCode", sam.id}}});
  EXPECT_EQ(personStyleForContext(store, src("com.microsoft.VSCodeInsiders"))->name, "Sam");
  EXPECT_FALSE(personStyleForContext(store, src("com.apple.mail")));
  EXPECT_FALSE(personStyleForContext(store, src(nullptr)));
}

TEST(SourceContextStyle, StyleChoices) {
  auto slack = src("com.tinyspeck.slackmacgap");
  auto terminal = src("com.apple.Terminal");
  // The first choice leads, then the pockets of visited apps from the last entry backwards, then a
  // fixed order starting email, text, note. With email first and Slack then Terminal visited,
  // Terminal's note comes before Slack's text. Custom is not offered even when passed as the first
  // choice, and a limit of 0 gives an empty list.
  struct Case {
    std::optional<PocketType> first;
    std::vector<NoteSourceContext> visited;
    size_t limit;
    std::vector<PocketType> expected;
  } cases[] = {
      {PocketType::email,
       {slack, terminal},
       3,
       {PocketType::email, PocketType::note, PocketType::text}},
      {nullopt, {}, 3, {PocketType::email, PocketType::text, PocketType::note}},
      {nullopt, {}, 0, {}},
      {PocketType::custom,
       {},
       6,
       {PocketType::email, PocketType::text, PocketType::note, PocketType::list,
        PocketType::meeting, PocketType::social}},
      {PocketType::social, {terminal, terminal}, 2, {PocketType::social, PocketType::note}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DictationFocusTracker::styleChoices(c.first, c.visited, c.limit), c.expected);
}

TEST(SourceContextStyle, FollowUpApps) {
  auto all = [](App) { return true; };
  auto noGmail = [](App a) { return a != App::gmail; };
  // Connected accounts narrow the candidates: with only outlook_email connected, email offers
  // Outlook alone, but with nothing connected it offers both mail apps. The icons predicate then
  // removes apps it rejects, as noGmail does. The order stays fixed, and social and custom have no
  // follow-up apps.
  struct Case {
    PocketType kind;
    std::set<std::string> connected;
    std::function<bool(App)> icons;
    std::vector<App> expected;
  } cases[] = {
      {PocketType::email, {"outlook_email"}, all, {App::outlook}},
      {PocketType::email, {}, all, {App::gmail, App::outlook}},
      {PocketType::email, {}, noGmail, {App::outlook}},
      {PocketType::email, {"gmail", "outlook_email"}, all, {App::gmail, App::outlook}},
      {PocketType::text, {}, all, {App::whatsapp, App::sms, App::slack}},
      {PocketType::list, {}, all, {App::reminders}},
      {PocketType::note, {}, all, {App::orvindle, App::appleNotes}},
      {PocketType::meeting, {}, all, {App::calendar}},
      {PocketType::social, {}, all, {}},
      {PocketType::custom, {}, all, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(followUpApps(c.kind, c.connected, c.icons), c.expected);
}

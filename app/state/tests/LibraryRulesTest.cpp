// The note library's rules over small note lists: source keys and groups, search mode and
// containment, the listed notes, the header texts and a click on a note.
#include "app/state/LibraryRules.h"
#include "app/testkit/TestAppState.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// By default a note has no source and shares one date with the others, so a test spells out just
// the fields its rule depends on.
Note note(int64_t id, std::string title, std::string transcript = "",
          std::optional<std::string> app = std::nullopt,
          std::optional<std::string> bundle = std::nullopt,
          std::string createdAt = "2026-03-01T10:00:00Z") {
  Note n;
  n.id = id;
  n.title = std::move(title);
  n.transcript = std::move(transcript);
  n.sourceApp = std::move(app);
  n.sourceBundleId = std::move(bundle);
  n.createdAt = std::move(createdAt);
  return n;
}

// Keeps the order of the list, so comparisons made through it check the order as well as the
// members.
std::vector<int64_t> ids(const std::vector<Note>& notes) {
  std::vector<int64_t> out;
  for (const auto& n : notes)
    out.push_back(n.id);
  return out;
}

// The bundle id is trimmed and lower-cased, so " Com.Tinyspeck.Slack \n" gives
// "com.tinyspeck.slack". A blank one counts as missing and the name takes over behind "name:",
// which keeps names apart from bundle ids. With both blank there is no key. The "Émail" case shows
// that lower-casing reaches beyond ASCII.
TEST(LibraryRulesTest, SourceKeyPrefersTheBundleIdAndFallsBackToTheName) {
  struct Case {
    std::optional<std::string> app, bundle;
    std::optional<std::string> key;
  } cases[] = {
      {"Slack", " Com.Tinyspeck.Slack \n", "com.tinyspeck.slack"},
      {"Slack", "  \t", "name:slack"},
      {" Notes\n", std::nullopt, "name:notes"},
      {"   ", "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
      {"Émail", std::nullopt, "name:émail"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LibraryRules::sourceAppKey(note(1, "t", "", c.app, c.bundle)), c.key)
        << c.app.value_or("-") << " / " << c.bundle.value_or("-");
}

TEST(LibraryRulesTest, GroupsKeepTheOpenersNameAndTheLatestSample) {
  std::vector<Note> notes = {
      note(1, "a", "", std::nullopt, "com.Slack", "2026-03-01T10:00:00Z"),
      note(2, "b", "", "Slack", "COM.SLACK ", "2026-03-03T10:00:00.500Z"),
      note(3, "c", "", "Slack", "com.slack", "2026-03-03T10:00:00.5Z"), // equal date: 2 stays
      note(4, "d", "", "Mail", "com.mail", "not a date"),
      note(5, "e", "", "Mail", "com.mail", "also bad"), // distant past never replaces
      note(6, "f", "", "Notes", std::nullopt, "2026-03-02T10:00:00Z"),
      note(7, "g", "", "   ", "  ", "2026-04-01T10:00:00Z"), // no key: no group
  };
  // Groups come newest sample first: com.slack (3 March), name:notes (2 March), then com.mail,
  // whose dates cannot be read. By first appearance com.mail would have been second.
  auto groups = LibraryRules::sourceAppGroups(notes);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].id, "com.slack");
  // Note 1 opened the group without an app name, so the placeholder stays although notes 2 and 3
  // say "Slack"; the bundle id likewise keeps the opener's capitals, unlike the group's id.
  EXPECT_EQ(groups[0].appName, "Source unavailable");
  EXPECT_EQ(groups[0].bundleId, "com.Slack");
  EXPECT_EQ(groups[0].count, 3);
  // Note 2 is newer than note 1 and replaces it; note 3 has the same instant, as .500 equals .5,
  // and does not.
  EXPECT_EQ(groups[0].sample.id, 2);
  EXPECT_EQ(groups[1].id, "name:notes");
  EXPECT_EQ(groups[2].id, "com.mail");
  EXPECT_EQ(groups[2].count, 2);
  EXPECT_EQ(groups[2].sample.id, 4);

  // The subtitle names the group by its opener, even though later notes carry "Slack".
  LibraryState state;
  state.selectedSourceAppId = "com.slack";
  EXPECT_EQ(LibraryRules::librarySubtitle(notes, state, SidebarItem::notes),
            "Notes you dictated into Source unavailable.");
  EXPECT_EQ(ids(LibraryRules::visibleNotes(notes, state, SidebarItem::notes)),
            (std::vector<int64_t>{1, 2, 3}));
  // An unknown choice lists nothing and falls back to the generic sentence.
  state.selectedSourceAppId = "com.gone";
  EXPECT_TRUE(LibraryRules::visibleNotes(notes, state, SidebarItem::notes).empty());
  EXPECT_EQ(LibraryRules::librarySubtitle(notes, state, SidebarItem::notes),
            "Every note and meeting transcript, searched together. Pick an app to narrow it.");
}

// Two applications with one name (our own window named by its class, our recordings by the
// application identifier) get chips that read differently; a name used once stays as it is.
TEST(LibraryRulesTest, ChipNamesTellApartGroupsThatShareAName) {
  std::vector<Note> notes = {
      note(1, "a", "", "Orvindle", "com.orvindle.mac", "2026-03-03T10:00:00Z"),
      note(2, "b", "", "Orvindle", std::nullopt, "2026-03-02T10:00:00Z"),
      note(3, "c", "", "Mail", "org.one.mail", "2026-03-01T10:00:00Z"),
      note(4, "d", "", "Mail", " org.two.mail ", "2026-02-01T10:00:00Z"),
      note(5, "e", "", "Slack", "com.slack", "2026-01-01T10:00:00Z"),
  };
  // The dates fall from note 1 to note 5, so the groups come out in the order the notes are
  // written.
  const auto groups = LibraryRules::sourceAppGroups(notes);
  ASSERT_EQ(groups.size(), 5u);
  // A shared name gets its bundle id in brackets, trimmed as in note 4. The second Orvindle has no
  // bundle id to add and stays bare, which still differs from the first.
  EXPECT_EQ(LibraryRules::distinctAppNames(groups),
            (std::vector<std::string>{"Orvindle (com.orvindle.mac)", "Orvindle",
                                      "Mail (org.one.mail)", "Mail (org.two.mail)", "Slack"}));
}

// Each app's count is of the notes the search text matches, whichever app is chosen.
TEST(LibraryRulesTest, MatchCountsFollowTheSearchTextNotTheChosenApp) {
  std::vector<Note> notes = {
      note(1, "Lunch", "", "XTerm", "com.apple.Terminal"),
      note(2, "Lunch plans", "", "XTerm", "com.apple.Terminal"),
      note(3, "Budget", "", "XTerm", "com.apple.Terminal"),
      note(4, "Lunch", "", "Slack", "com.slack"),
      note(5, "Lunch without an app"),
  };
  LibraryState state;
  state.searchText = "lunch";
  state.selectedSourceAppId = "com.slack";
  // "lunch" matches notes 1, 2, 4 and 5. Note 5 has no app, so it counts in the total of 4 but in
  // no app's number: 2 for the terminal and 1 for Slack.
  const auto counts = LibraryRules::searchMatchCounts(notes, state);
  EXPECT_EQ(counts.all, 4);
  // Counts are looked up by the lower-cased source key, not by the bundle id as the note spells
  // it.
  EXPECT_EQ(counts.of("com.apple.terminal"), 2);
  EXPECT_EQ(counts.of("com.slack"), 1);
  EXPECT_EQ(counts.of("com.gone"), 0);
  state.searchText.clear(); // no text: every note counts
  EXPECT_EQ(LibraryRules::searchMatchCounts(notes, state).all, 5);
  EXPECT_EQ(LibraryRules::searchMatchCounts(notes, state).of("com.apple.terminal"), 3);
}

TEST(LibraryRulesTest, SearchLooksInTitleTextAndAppNameButNotTheBundleId) {
  // An enhanced text that is present, even empty, hides the transcript from the search: this note
  // says kiwi in its transcript and must not be found.
  Note enhancedEmpty = note(5, "Plain", "the transcript says kiwi");
  enhancedEmpty.enhancedText = "";
  Note enhanced = note(6, "Other", "raw words");
  enhanced.enhancedText = "Polished KIWI words";
  std::vector<Note> notes = {
      note(1, "Kiwi shopping"),
      note(2, "x", "buy a kiwi"),
      note(3, "y", "", "KiwiChat", "com.example.chat"),
      note(4, "z", "", "Chat", "com.kiwi.chat"),
      enhancedEmpty,
      enhanced,
      note(7, "Café plans"),
  };
  // The query loses spaces and tabs at its ends, including the no-break space U+00A0 and the wide
  // space U+3000, and case is ignored. Note 4 has kiwi just in its bundle id, so it is missing
  // from the results.
  struct Case {
    std::string query;
    std::vector<int64_t> found;
  } cases[] = {
      {"kiwi", {1, 2, 3, 6}},
      {"  KIWI\t", {1, 2, 3, 6}},
      {"\u00a0kIwI\u3000", {1, 2, 3, 6}},
      {"com.kiwi", {}},
      {"café", {7}},
      {"CAFÉ", {7}},
      {"cafe", {}}, // accents must match
      {"transcript says", {}},
  };
  for (const auto& c : cases) {
    LibraryState state;
    state.searchText = c.query;
    EXPECT_EQ(ids(LibraryRules::visibleNotes(notes, state, SidebarItem::dictation)), c.found)
        << c.query;
  }
}

// A note counts as a meeting here when its shown text holds the markers of both speakers. Note 2
// has them in the transcript and note 4 in the enhanced text. Note 5's empty enhanced text hides
// its markers, so it is listed among the ordinary notes.
TEST(LibraryRulesTest, SearchModeTitlesSubtitlesAndCounts) {
  Note meeting = note(2, "Standup", "You: hi\nThem: hello");
  Note capitalised = note(3, "Kind", "plain");
  capitalised.workflowType = "Meeting"; // not the raw value: an ordinary note
  Note markers = note(4, "Call", "");
  markers.enhancedText = "🙋 me 👥 them";
  Note hiddenMarkers = note(5, "Hidden", "You: a Them: b");
  hiddenMarkers.enhancedText = ""; // the empty enhanced text is what is tested
  std::vector<Note> notes = {note(1, "Memo"), meeting, capitalised, markers, hiddenMarkers};

  // Focus alone turns search mode on, and search takes in both kinds whatever the page: "memo" on
  // the meeting page finds note 1. Three spaces trim to nothing and leave the page as it was, but
  // a line break is kept as a query and matches note 2, whose transcript has one.
  struct Case {
    std::string query;
    bool focused;
    SidebarItem page;
    std::vector<int64_t> listed;
    std::string title, count;
  } cases[] = {
      {"", false, SidebarItem::notes, {1, 3, 5}, "Your notes", "3 notes"},
      {"", false, SidebarItem::meetingNotes, {2, 4}, "Meeting notes", "2 meeting notes"},
      {"", true, SidebarItem::notes, {1, 2, 3, 4, 5}, "Search", "5 results"},
      {"   ", false, SidebarItem::notes, {1, 3, 5}, "Your notes", "3 notes"},
      {"\n", false, SidebarItem::notes, {2}, "Search", "1 result"}, // line breaks stay
      {"memo", false, SidebarItem::meetingNotes, {1}, "Search", "1 result"},
      {"nothing", false, SidebarItem::notes, {}, "Search", "0 results"},
  };
  for (const auto& c : cases) {
    LibraryState state;
    state.searchText = c.query;
    state.searchFieldFocused = c.focused;
    EXPECT_EQ(ids(LibraryRules::visibleNotes(notes, state, c.page)), c.listed) << c.query;
    EXPECT_EQ(LibraryRules::libraryTitle(state, c.page), c.title) << c.query;
    EXPECT_EQ(LibraryRules::resultsCountText(notes, state, c.page), c.count) << c.query;
  }
  LibraryState plain;
  EXPECT_EQ(LibraryRules::librarySubtitle(notes, plain, SidebarItem::notes),
            "Your saved recordings and dictation history.");
  EXPECT_EQ(LibraryRules::librarySubtitle(notes, plain, SidebarItem::meetingNotes),
            "Transcripts from meetings you recorded, both sides of the call.");
  // One note takes the singular; zero, checked last, takes the plural.
  EXPECT_EQ(LibraryRules::resultsCountText({notes[0]}, plain, SidebarItem::notes), "1 note");
  EXPECT_EQ(LibraryRules::resultsCountText({meeting}, plain, SidebarItem::meetingNotes),
            "1 meeting note");
  EXPECT_EQ(LibraryRules::resultsCountText({}, plain, SidebarItem::meetingNotes),
            "0 meeting notes");
}

TEST(LibraryRulesTest, OpenNoteTogglesInSelectModeAndLeavesSearchOtherwise) {
  ManualClock clock;
  testing::TestAppState app(clock);
  AppState& appState = *app.state;
  Note memo = note(1, "Memo");
  Note meeting = note(2, "Standup", "You: hi Them: hello");

  // Select mode: twice leaves the selection as it was, nothing opens.
  LibraryState select;
  select.isSelectMode = true;
  // The query is set on purpose: were search mode looked at first, the click would clear it and
  // open the note.
  select.searchText = "memo";
  LibraryRules::openNote(memo, select, appState);
  EXPECT_EQ(select.selectedNoteIds, (std::set<int64_t>{1}));
  LibraryRules::openNote(memo, select, appState);
  EXPECT_TRUE(select.selectedNoteIds.empty());
  EXPECT_FALSE(select.selectedNoteId);
  EXPECT_EQ(select.searchText, "memo");

  // Search mode: the query, the app and the focus go; the sidebar follows the note's kind.
  LibraryState search;
  search.searchText = "stand";
  search.searchFieldFocused = true;
  search.selectedSourceAppId = "com.zoom";
  // Starts on a page that is neither notes nor meeting notes, so the move to the meeting page has
  // to come from the click.
  appState.setSelectedSidebarItem(SidebarItem::insights);
  LibraryRules::openNote(meeting, search, appState);
  EXPECT_EQ(search.searchText, "");
  EXPECT_FALSE(search.searchFieldFocused);
  EXPECT_FALSE(search.selectedSourceAppId);
  EXPECT_EQ(appState.selectedSidebarItem(), SidebarItem::meetingNotes);
  EXPECT_EQ(search.selectedNoteId, 2);

  // Plain mode: only the open note changes.
  LibraryState plain;
  // Memo is an ordinary note, so a sidebar that followed the note's kind outside search would
  // leave this page and fail the last check.
  appState.setSelectedSidebarItem(SidebarItem::meetingNotes);
  LibraryRules::openNote(memo, plain, appState);
  EXPECT_EQ(plain.selectedNoteId, 1);
  EXPECT_EQ(appState.selectedSidebarItem(), SidebarItem::meetingNotes);
}

} // namespace
} // namespace orv

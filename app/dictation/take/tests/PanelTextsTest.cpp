/*
 * Checks the words the panel shows or speaks: destination and status, transcript text, hints,
 * follow-up labels and summaries, and style tiles. Most tests set a few fields on a
 * FloatingPanelViewModel and compare the string that PanelTexts derives from them, so the order of
 * the assignments matters where one model is reused. Date and contact look-ups are passed in as
 * functions, which lets the summary test replace them with fixed answers.
 */
#include "app/dictation/take/PanelTexts.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A browser context; only the host varies, and leaving it out stands for a page whose host is
// unknown.
NoteSourceContext chrome(std::optional<std::string> host) {
  return {"Google Chrome", std::string("com.google.Chrome"), std::move(host)};
}

TEST(PanelTexts, DestinationNameAndStatusLabel) {
  struct Case {
    const char* name;
    std::optional<NoteSourceContext> target;
    std::optional<std::string> matchAppLabel;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"no target", std::nullopt, std::nullopt, std::nullopt},
      {"an application", NoteSourceContext{"Text Editor", std::string("org.gnome.TextEditor"), {}},
       std::nullopt, std::string("Text Editor")},
      {"a browser with a host", chrome("WWW.GitHub.com"), std::nullopt, std::string("github.com")},
      {"a browser without a host", chrome(std::nullopt), std::nullopt,
       std::string("Google Chrome")},
      {"a host outside a browser is ignored",
       NoteSourceContext{"Slack", std::string("com.tinyspeck.slackmacgap"), "app.slack.com"},
       std::nullopt, std::string("Slack")},
      {"a style label hides the name", chrome("github.com"), std::string("Email style"),
       std::nullopt},
      {"this application", NoteSourceContext{"Orvindle", std::string("com.orvindle.mac"), {}},
       std::nullopt, std::nullopt},
      {"no identifier on either side", NoteSourceContext{"Something", std::nullopt, {}},
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    FloatingPanelViewModel m;
    m.target = c.target;
    m.matchAppLabel = c.matchAppLabel;
    // A target without an identifier is compared with an own identifier that is missing too. Two
    // empty optionals are equal, so the target counts as this application and gets no name.
    const auto own = c.target && !c.target->bundleIdentifier
                         ? std::optional<std::string>()
                         : std::optional<std::string>("com.orvindle.mac");
    EXPECT_EQ(PanelTexts::destinationName(m, own), c.expected) << c.name;
  }
  using S = FloatingPanelState;
  const std::optional<std::string> mail("Mail");
  // The destination appears only in the reviewing and done labels; the other states ignore it even
  // when it is given.
  EXPECT_EQ(PanelTexts::statusLabel(S::recording, mail), "Listening");
  EXPECT_EQ(PanelTexts::statusLabel(S::processing, mail), "Transcribing");
  EXPECT_EQ(PanelTexts::statusLabel(S::reviewing, mail), "Ready to paste into Mail");
  EXPECT_EQ(PanelTexts::statusLabel(S::reviewing, std::nullopt), "Ready to paste");
  EXPECT_EQ(PanelTexts::statusLabel(S::done, mail), "Pasted into Mail");
  EXPECT_EQ(PanelTexts::statusLabel(S::done, std::nullopt), "Pasted");
  EXPECT_EQ(PanelTexts::statusLabel(S::cancelled, mail), "Cancelled");
  EXPECT_EQ(PanelTexts::statusLabel(S::error, mail), "Couldn't transcribe");
}

// The final transcript wins over the live text, and the live text over a placeholder chosen by
// state. The steps build on one model, so the last check has both texts and must return the final
// one.
TEST(PanelTexts, DisplayTextHeardTextAndTheMicrophoneHint) {
  FloatingPanelViewModel m;
  EXPECT_EQ(PanelTexts::displayText(m, ""), "Listening\u2026");
  EXPECT_EQ(PanelTexts::displayText(m, "hello the"), "hello the");
  m.state = FloatingPanelState::processing;
  EXPECT_EQ(PanelTexts::displayText(m, ""), "Finishing your transcript\u2026");
  m.finalTranscript = "Hello there.";
  EXPECT_EQ(PanelTexts::displayText(m, "hello the"), "Hello there.");

  MeetingAction a{"Email Sam", MeetingAction::App::gmail};
  a.quote = "  send Sam the deck\n";
  EXPECT_EQ(PanelTexts::heardText(a), "send Sam the deck");
  // A quote of nothing but whitespace is empty once trimmed, so the action's title takes its
  // place.
  a.quote = " \n ";
  EXPECT_EQ(PanelTexts::heardText(a), "Email Sam");

  // The key's name is read from HotkeyNames here as well, so the check doesn't depend on what the
  // key is called on the current platform.
  EXPECT_EQ(PanelTexts::noSpeechHint(std::string("USB Mic")),
            "Check USB Mic is not muted, then press " + HotkeyNames::current().fn() +
                " to try again.");
  EXPECT_EQ(PanelTexts::noSpeechHint(std::nullopt), "Check the mic is not muted, then press " +
                                                        HotkeyNames::current().fn() +
                                                        " to try again.");
  EXPECT_EQ(shownSourceName(chrome("www.Example.org")), "example.org");
}

TEST(PanelTexts, FollowUpVerbsFocusAndLabels) {
  using App = MeetingAction::App;
  EXPECT_EQ(PanelTexts::actionVerb(App::gmail), "Draft");
  EXPECT_EQ(PanelTexts::actionVerb(App::outlook), "Draft");
  EXPECT_EQ(PanelTexts::actionVerb(App::calendar), "Add");
  EXPECT_EQ(PanelTexts::actionVerb(App::reminders), "Add");
  EXPECT_EQ(PanelTexts::actionVerb(App::slack), "Do it");
  EXPECT_EQ(PanelTexts::actionVerb(App::unknown), "Do it");

  FloatingPanelViewModel m;
  // Showing actions opens none of them, so index 0 isn't focused yet. Focus needs an opened action
  // and its index, and a provisional action loses it even when both are set.
  m.showActions({{"Email Sam", App::gmail}, {"Add standup", App::calendar}}, false);
  EXPECT_FALSE(PanelTexts::isFocusedAction(m, 0)); // nothing opened yet
  m.expandedActionID = m.pendingActions.get()[1].id();
  m.focusedActionIndex = 1;
  EXPECT_TRUE(PanelTexts::isFocusedAction(m, 1));
  EXPECT_FALSE(PanelTexts::isFocusedAction(m, 0));
  m.actionIsProvisional = true;
  EXPECT_FALSE(PanelTexts::isFocusedAction(m, 1));

  EXPECT_EQ(PanelTexts::followUpBadgeLabel(m), "2 follow-ups found");
  // The count comes from the pending actions, so they are cleared before the scan is checked; a
  // scan alone has no number to show.
  m.clearActions();
  m.isFindingActions = true;
  EXPECT_EQ(PanelTexts::followUpBadgeLabel(m), "Follow-up");

  MeetingAction a{"Email Sam", App::gmail};
  EXPECT_EQ(PanelTexts::followUpIconHelp(a), "Draft in Gmail: Email Sam");
  // No quote is set on this action, so the text after "Heard:" falls back to the title and repeats
  // it.
  EXPECT_EQ(PanelTexts::followUpIconLabel(a), "Draft in Gmail: Email Sam. Heard: Email Sam");
  EXPECT_EQ(MeetingAction::displayName(App::unknown), "No app");
  EXPECT_EQ(MeetingAction::actionTitle(App::files), "Open Files");
}

TEST(PanelTexts, StyleTilesHelpLabelsAndBorders) {
  // An empty list names the style's usual applications, and a given list narrows them. A style
  // without any, such as social, falls back to its own name.
  EXPECT_EQ(PanelTexts::styleTileHelp(PocketType::email, {}), "Rewrite for Gmail, Outlook");
  EXPECT_EQ(PanelTexts::styleTileHelp(PocketType::email, {"outlook_email"}), "Rewrite for Outlook");
  EXPECT_EQ(PanelTexts::styleTileHelp(PocketType::text, {}),
            "Rewrite for WhatsApp, Messages, Slack");
  EXPECT_EQ(PanelTexts::styleTileHelp(PocketType::social, {}), "Rewrite in social style");

  FloatingPanelViewModel m;
  m.styleChoices = {PocketType::email, PocketType::note, PocketType::list};
  // The highlight is a position in styleChoices, not a style, so it has to be looked up in the
  // current choices: position 1 is the note. The suggestion is stored as a style and is
  // independent of it.
  m.highlightedIndex = 1;
  EXPECT_FALSE(PanelTexts::isHighlightedTile(PocketType::email, m));
  EXPECT_TRUE(PanelTexts::isHighlightedTile(PocketType::note, m));
  EXPECT_EQ(PanelTexts::styleTileLabel(PocketType::note, m), "Note");
  m.suggestedPocket = PocketType::note;
  EXPECT_TRUE(PanelTexts::isSuggestedTile(PocketType::note, m));
  EXPECT_EQ(PanelTexts::styleTileLabel(PocketType::note, m), "Note, suggested");
  m.highlightedIndex = 7; // outside the choices: no tile
  for (auto style : m.styleChoices.get())
    EXPECT_FALSE(PanelTexts::isHighlightedTile(style, m));
  // Highlight goes by the first position of a style.
  m.styleChoices = {PocketType::email, PocketType::email};
  m.highlightedIndex = 1;
  // The style's first position is 0, so a highlight at 1 matches neither of the two equal tiles.
  EXPECT_FALSE(PanelTexts::isHighlightedTile(PocketType::email, m));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The application decides which look-up supplies the line: the schedule for reminders and
// calendar, the recipient for mail. Other applications show just who is meant, or nothing without
// a name. The calendar row names Jo, yet only the date appears.
TEST(PanelTexts, FollowUpSummaryLines) {
  using App = MeetingAction::App;
  using Tone = PanelTexts::ActionSummary::Tone;
  // The flag reports that no time was said, and the summary then adds the advice to move the
  // entry.
  const PanelTexts::ScheduleLookup schedule = [](const MeetingAction& a) {
    return std::optional<PanelTexts::ScheduleLine>({"Fri 12 Dec", a.whenHint.empty()});
  };
  // The flag tells whether an address was found: true leads to the accent tone, false to the
  // warning tone. The third value of the summary is true in both mail rows, so it doesn't depend
  // on the result.
  const PanelTexts::RecipientLookup recipient = [](const MeetingAction& a) {
    if (a.who == "Sam")
      return std::optional<PanelTexts::RecipientLine>({"Sam \u00B7 sam@example.org", true});
    return std::optional<PanelTexts::RecipientLine>(
        {a.who + " \u00B7 not in your Contacts, To: left empty", false});
  };
  struct Case {
    const char* name;
    App app;
    std::string who, whenHint;
    std::optional<PanelTexts::ActionSummary> expected;
  };
  const Case cases[] = {
      {"reminder without a time", App::reminders, "", "",
       PanelTexts::ActionSummary{"Fri 12 Dec \u00B7 no time said, you will need to move it",
                                 Tone::accent}},
      {"event with a time", App::calendar, "Jo", "at 9",
       PanelTexts::ActionSummary{"Fri 12 Dec", Tone::accent}},
      {"mail with an address", App::gmail, "Sam", "",
       PanelTexts::ActionSummary{"Sam \u00B7 sam@example.org", Tone::accent, true}},
      {"mail to someone unknown", App::outlook, "Ada", "",
       PanelTexts::ActionSummary{"Ada \u00B7 not in your Contacts, To: left empty", Tone::warning,
                                 true}},
      {"another app with who", App::slack, "Jo", "",
       PanelTexts::ActionSummary{"Jo", Tone::secondary}},
      {"another app without who", App::slack, "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    MeetingAction a{"Do it", c.app};
    a.who = c.who;
    a.whenHint = c.whenHint;
    EXPECT_EQ(PanelTexts::actionSummary(a, schedule, recipient), c.expected) << c.name;
  }
  // Without look-ups only who remains.
  MeetingAction mail{"Email Sam", App::gmail};
  mail.who = "Sam";
  EXPECT_EQ(PanelTexts::actionSummary(mail, nullptr, nullptr),
            (PanelTexts::ActionSummary{"Sam", Tone::secondary}));
  // Mail has no schedule line, even with a look-up that would return a date for it.
  EXPECT_FALSE(PanelTexts::actionScheduleSummary(mail, schedule));
}

} // namespace
} // namespace orv

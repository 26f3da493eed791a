// The follow-up tabs beside a note and the ranking of a note's intent apps.
#include "app/meetings/followups/FollowUpDraftEditing.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/meetings/followups/NoteIntentApps.h"
#include "app/meetings/followups/NoteIntentDraftCard.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orv {
namespace {

// A tab's identity comes from title and quote. With the quote left at its default, building an
// action again from the same title gives the same id, which is how the tests address a tab by its
// title.
MeetingAction followUpAction(const std::string& title, const std::string& quote = "said") {
  MeetingAction action;
  action.title = title;
  action.quote = quote;
  action.app = MeetingAction::App::gmail;
  return action;
}

// A model whose draft factory counts its calls. The factory holds a pointer to this fixture, so
// the fixture must be used where it was built and not copied or moved.
struct TabsFixture {
  int drafts = 0;
  FollowUpTabsModel model{[this](const MeetingAction& action) {
    ++drafts;
    // followUpAction sets no detail, so a fresh draft has an empty body; the reopening test relies
    // on that to tell it from an edited one.
    return FollowUpTabsModel::Draft{"", action.title, action.detail, {}, {}, false};
  }};
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const auto& tab : model.tabs.get())
      out.push_back(tab.action.title);
    return out;
  }
  // Goes through selectedIndex, so a selection naming no tab also reads as "note". Tests that must
  // tell the two apart look at selected itself.
  std::string front() const {
    const auto i = model.selectedIndex();
    return i ? model.tabs.get()[*i].action.title : "note";
  }
};

TEST(FollowUpTabsModelTest, ClosingBringsTheNeighbourForward) {
  struct Case {
    std::vector<std::string> close;
    std::optional<std::string> inFront; // before closing; none: C, the last opened
    std::vector<std::string> fronts;    // after each close
  } cases[] = {
      {{"C", "B", "A"}, std::nullopt, {"B", "A", "note"}},
      {{"B"}, "B", {"C"}},       // C moves into B's place
      {{"B"}, "A", {"A"}},       // the front stays
      {{"missing"}, "B", {"B"}}, // an unknown identity changes nothing
  };
  for (const auto& c : cases) {
    TabsFixture f;
    // Each open brings its tab to the front, which leaves C there unless the case says otherwise.
    for (const char* title : {"A", "B", "C"})
      f.model.open(followUpAction(title));
    if (c.inFront)
      f.model.selected.set(followUpAction(*c.inFront).id());
    // In the first case C closes at position 2 and the cut to the last position brings B forward,
    // then B gives way to A, and closing A leaves the note.
    for (std::size_t i = 0; i < c.close.size(); ++i) {
      f.model.close(followUpAction(c.close[i]).id());
      EXPECT_EQ(f.front(), c.fronts[i]) << c.close[i];
    }
  }
  // Checks the raw values after the last tab closes, since front() would answer "note" for a
  // leftover selection as well.
  TabsFixture f;
  f.model.open(followUpAction("A"));
  f.model.close(followUpAction("A").id());
  EXPECT_TRUE(f.model.tabs.get().empty());
  EXPECT_EQ(f.model.selected.get(), std::nullopt);
}

TEST(FollowUpTabsModelTest, ReopeningKeepsTheEditsAndTwinsShareATab) {
  TabsFixture f;
  auto a = followUpAction("Send the deck", "send the deck");
  f.model.open(a);
  // A copy, so the edit reaches the model only through setDraft.
  auto draft = f.model.tabs.get()[0].draft;
  draft.body = "edited";
  f.model.setDraft(a.id(), draft);
  // Puts another tab in front, so opening the twin has to switch back to the first.
  f.model.open(followUpAction("Other"));
  auto twin = a;
  twin.app = MeetingAction::App::outlook; // equal title and quote: the same tab
  f.model.open(twin);
  EXPECT_EQ(f.order(), (std::vector<std::string>{"Send the deck", "Other"}));
  EXPECT_EQ(f.front(), "Send the deck");
  EXPECT_EQ(f.model.tabs.get()[0].draft.body, "edited");
  // Three opens made two drafts: the twin found the existing tab and the factory was not asked
  // again.
  EXPECT_EQ(f.drafts, 2);
  // Closed and opened again: a fresh draft.
  f.model.close(a.id());
  f.model.open(a);
  // A reopened tab is appended, so it is the last one, after "Other".
  EXPECT_EQ(f.model.tabs.get().back().draft.body, "");
}

TEST(FollowUpTabsModelTest, SetNoteRenamesOrDropsTheTabs) {
  TabsFixture f;
  int titleNotices = 0;
  // Connected before the first setNote, so that call counts too: one notice for the new title and
  // one for repeating it.
  f.model.noteTitle.changed.connect([&] { ++titleNotices; });
  f.model.setNote(7, "Standup");
  f.model.open(followUpAction("A"));
  f.model.setNote(7, "Standup"); // same id and title: announced, nothing dropped
  EXPECT_EQ(titleNotices, 2);
  // The same id with a new title is a rename, so the tab and its place in front survive.
  f.model.setNote(7, "Renamed");
  EXPECT_EQ(f.order(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(f.front(), "A");
  // Both ways of leaving a note are tried in turn, from 7 to 8 and then from 8 to no note at all.
  for (const std::optional<int64_t> other : {std::optional<int64_t>(8), std::optional<int64_t>()}) {
    // On the first pass A is still open and is just selected; on the second the list was emptied,
    // so it is opened anew.
    f.model.open(followUpAction("A"));
    f.model.setNote(other, "");
    EXPECT_TRUE(f.model.tabs.get().empty());
    EXPECT_EQ(f.model.selected.get(), std::nullopt);
    EXPECT_EQ(f.model.noteID(), other);
  }
  f.model.open(followUpAction("A"));
  // The selection is set but matches nothing, which must give no position, just as an unset
  // selection does.
  f.model.selected.set("no such tab");
  EXPECT_EQ(f.model.selectedIndex(), std::nullopt);
}

// Times for the ranking, relative to a fixed now.
const WallTime rankNow = WallTime(std::chrono::seconds(1'800'000'000));
// Writes the time in UTC, as the closing Z says. With fraction set, the text is a quarter of a
// second later than asked, so that form does not suit the exact boundary cases.
std::string rankTime(int64_t secondsFromNow, bool fraction = false) {
  const std::time_t t = std::chrono::system_clock::to_time_t(rankNow) + secondsFromNow;
  // The longer form takes 24 characters and its terminator, so 32 is enough for four-digit years.
  char text[32];
  std::strftime(text, sizeof text, fraction ? "%Y-%m-%dT%H:%M:%S.250Z" : "%Y-%m-%dT%H:%M:%SZ",
                std::gmtime(&t));
  return text;
}

TEST(NoteIntentAppsTest, RanksByConfidenceSoonestTimeAndCount) {
  using App = MeetingAction::App;
  IntentsExtractResponse one;
  // Each draft has neither a confidence nor a usable time, so each app scores 200 + 0 + 3 = 203.
  one.emailDrafts = {ExtractedEmailDraft{}};
  one.whatsappDrafts = {ExtractedWhatsAppDraft{}};
  one.calendarEvents = {CanonicalCalendarEvent{}};
  one.smsDrafts = {ExtractedSmsDraft{}};
  for (App app : {App::gmail, App::whatsapp, App::calendar, App::sms})
    EXPECT_EQ(NoteIntentApps::noteIntentAppScore(one, app, rankNow), 203);
  // All four apps tie, so the order of draftApps decides and SMS, listed after the calendar, is
  // cut.
  EXPECT_EQ(NoteIntentApps::topApps(one, rankNow),
            (std::vector<App>{App::gmail, App::whatsapp, App::calendar}));

  IntentsExtractResponse mixed;
  ExtractedReminder soon;
  soon.confidence = ExtractionConfidence::high;
  // The fraction matters: had the text not parsed, the score would be 303 instead of 300 + 40 + 3
  // = 343.
  soon.dueAt = rankTime(2 * 3600, true);
  mixed.reminders = {soon};
  ExtractedEmailDraft low;
  low.confidence = ExtractionConfidence::low;
  mixed.emailDrafts = std::vector<ExtractedEmailDraft>(6, low); // six count as five
  EXPECT_EQ(NoteIntentApps::noteIntentAppScore(mixed, App::reminders, rankNow), 343);
  // Low confidence gives 100 and the five counted drafts 15; counting all six would give 118.
  EXPECT_EQ(NoteIntentApps::noteIntentAppScore(mixed, App::gmail, rankNow), 115);
  EXPECT_EQ(NoteIntentApps::topApps(mixed, rankNow),
            (std::vector<App>{App::reminders, App::gmail}));

  // The times come in pairs one second apart around a day and a week, which shows that both limits
  // are inclusive.
  struct Case {
    std::vector<std::string> times;
    int bonus;
  } bonuses[] = {
      {{rankTime(86'400)}, 40},
      {{rankTime(86'401)}, 20},
      {{rankTime(604'800)}, 20},
      {{rankTime(604'801)}, 0},
      {{rankTime(-60)}, 0},                      // past
      {{rankTime(-60), rankTime(3'600)}, 40},    // a past time never hides a future one
      {{"tomorrow", "2026-13-01T00:00:00Z"}, 0}, // unparsable
      {{rankTime(0)}, 40},                       // now counts
  };
  for (const auto& c : bonuses) {
    IntentsExtractResponse intents;
    for (const auto& time : c.times) {
      ExtractedReminder r;
      r.dueAt = time;
      intents.reminders.push_back(r);
    }
    const int count = int(c.times.size());
    EXPECT_EQ(NoteIntentApps::noteIntentAppScore(intents, App::reminders, rankNow),
              200 + c.bonus + 3 * count)
        << c.times.front();
  }
  EXPECT_TRUE(NoteIntentApps::topApps({}, rankNow).empty());
  // Slack has no list of drafts in the intents, so it scores 0 whatever they hold.
  EXPECT_EQ(NoteIntentApps::noteIntentAppScore(one, App::slack, rankNow), 0);
}

// The draft editors' rules: moving the event's times, the recipient notice and the notes.
TEST(FollowUpDraftEditingTest, EventTimesMoveAsTheUserExpects) {
  using namespace std::chrono;
  // Whole days since the epoch plus nine hours. The rules compare and shift times without a
  // calendar, so no time zone enters the results.
  const WallTime nine = WallTime(hours(24 * 20000 + 9));
  struct EventCase {
    const char* name;
    WallTime start, end;
    // Chooses which function receives the written time: writeStart when true, writeEnd when false.
    bool writeStart;
    WallTime written;
    WallTime wantStart, wantEnd;
  } cases[] = {
      {"start keeps the hour", nine, nine + hours(1), true, nine + minutes(150),
       nine + minutes(150), nine + minutes(210)},
      {"end before start becomes the start", nine, nine + hours(1), false, nine - hours(1), nine,
       nine},
      {"zero length stays zero", nine, nine, true, nine + hours(2), nine + hours(2),
       nine + hours(2)},
      {"negative length becomes zero", nine, nine - hours(1), true, nine + hours(1),
       nine + hours(1), nine + hours(1)},
  };
  for (const auto& c : cases) {
    // The placeholder flag starts out true, so finding it false below proves that the write
    // cleared it, even where the times end up unchanged or cut.
    FollowUpDraftEditing::Draft draft{"", "", "", c.start, c.end, true};
    if (c.writeStart)
      FollowUpDraftEditing::writeStart(draft, c.written);
    else
      FollowUpDraftEditing::writeEnd(draft, c.written);
    // In the first case nine to ten moves by 150 minutes, and the kept hour puts the end at 210
    // minutes past nine.
    EXPECT_EQ(draft.start, c.wantStart) << c.name;
    EXPECT_EQ(draft.end, c.wantEnd) << c.name;
    EXPECT_FALSE(draft.isPlaceholderTime) << c.name;
  }
}

TEST(FollowUpDraftEditingTest, RecipientNoticeTextsAndBlankness) {
  using Kind = RecipientResolver::Problem::Kind;
  // Without a kind the resolution reports no problem, which is the case where even a blank
  // recipient gets no notice.
  const auto found = [](std::optional<Kind> kind, int count = 0) {
    RecipientResolver::Resolution r;
    r.displayName = "Sam";
    if (kind)
      r.problem = RecipientResolver::Problem{*kind, count};
    return r;
  };
  struct NoticeCase {
    // The blank rows include a tab and a no-break space, so blankness follows Unicode white space
    // and not just the plain space.
    std::string recipient;
    std::optional<Kind> kind;
    std::optional<std::string> want;
  } cases[] = {
      {"", Kind::ambiguous, "3 people in Contacts match Sam, so type the right address."},
      {"", Kind::noName, "Nobody was named in the meeting, so type the address."},
      {"", Kind::noAccess, "Contacts access is off, so the address could not be looked up."},
      {"", Kind::notFound, "Sam is not in Contacts, so type the address."},
      {"", Kind::noAddress, "Contacts has no email address for Sam."},
      {" \t ", Kind::notFound, "Sam is not in Contacts, so type the address."},
      {"\u00A0", Kind::notFound, "Sam is not in Contacts, so type the address."},
      {"s", Kind::notFound, std::nullopt},
      {"\n", Kind::notFound, std::nullopt}, // a line break is not blank
      {"", std::nullopt, std::nullopt},
  };
  // The count of 3 is passed for each kind, but only the text for several matches shows it.
  for (const auto& c : cases)
    EXPECT_EQ(FollowUpDraftEditing::recipientNotice(c.recipient, found(c.kind, 3)), c.want)
        << c.recipient;
}

TEST(FollowUpDraftEditingTest, EditorsAndClosingNotesByApp) {
  using App = MeetingAction::App;
  using Editor = FollowUpDraftEditing::Editor;
  // Unknown shares the message editor with SMS and WhatsApp yet has its own note, so the note
  // depends on more than the editor. The names in the other two come from displayName, which gives
  // "Messages" for SMS.
  struct EditorCase {
    App app;
    Editor editor;
    std::optional<std::string> note;
  } cases[] = {
      {App::gmail, Editor::email, "Saved as a draft. Nothing is sent until you send it."},
      {App::outlook, Editor::email, "Saved as a draft. Nothing is sent until you send it."},
      {App::calendar, Editor::event, std::nullopt},
      {App::reminders, Editor::reminder, std::nullopt},
      {App::unknown, Editor::message, "Copied to the clipboard for you to paste."},
      {App::sms, Editor::message, "Copied, and Messages opens for you to paste it in."},
      {App::whatsapp, Editor::message, "Copied, and WhatsApp opens for you to paste it in."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FollowUpDraftEditing::editorFor(c.app), c.editor) << MeetingAction::rawValue(c.app);
    EXPECT_EQ(FollowUpDraftEditing::closingNote(c.app), c.note) << MeetingAction::rawValue(c.app);
  }
}

// The read-only cards of a note intent preview.
TEST(NoteIntentDraftCardTest, CardsFollowEachKindsRows) {
  IntentsExtractResponse intents;
  CanonicalCalendarEvent event;
  event.title = "Dentist";
  // Cannot be parsed on purpose, to see the text come through unchanged.
  event.startAt = "not a time";
  event.endAt = "2026-12-18T10:00:00Z";
  // One flag of each treatment: "time_of_day" turns into the warning on top, and "date" stays as a
  // confirmation row.
  event.ambiguityFlags = std::vector<std::string>{"time_of_day", "date"};
  event.confidence = ExtractionConfidence::low;
  intents.calendarEvents = {event};
  ExtractedReminder reminder;
  reminder.title = "Call mum";
  reminder.dueAt = "2026-12-18T09:00:00.500Z";
  reminder.leadMinutes = 1;
  intents.reminders = {reminder};
  // The first has no confidence and a generic mailbox, the second a high confidence and a personal
  // one, so the hint and the confidence line are each seen both ways.
  ExtractedEmailDraft generic, personal;
  generic.subject = "Invoice";
  generic.toEmailHint = "noreply@example.com";
  personal.subject = "Hello";
  personal.toEmailHint = "sam@example.com";
  personal.confidence = ExtractionConfidence::high;
  intents.emailDrafts = {generic, personal};

  const auto events = NoteIntentDraftCard::draftRows(intents, MeetingAction::App::calendar);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].confidence, "Low confidence");
  EXPECT_TRUE(events[0].isLowConfidence);
  EXPECT_TRUE(events[0].rows.front().isWarning);    // "Confirm AM/PM" first
  // The proposed start comes right after the warning, hence position 1.
  EXPECT_EQ(events[0].rows[1].value, "not a time"); // shown as written
  int confirmations = 0;
  for (const auto& row : events[0].rows)
    if (row.label == "Needs confirmation") {
      ++confirmations;
      EXPECT_EQ(row.value, "date");
    }
  // Exactly one, because the flag already shown as a warning must not come back as a confirmation.
  EXPECT_EQ(confirmations, 1);

  const auto reminders = NoteIntentDraftCard::draftRows(intents, MeetingAction::App::reminders);
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].confidence, "Confidence not provided");
  // Checks just that the text changed, since the shown form depends on the user's settings.
  EXPECT_NE(reminders[0].rows[0].value, reminder.dueAt); // parsed with fractional seconds
  EXPECT_EQ(reminders[0].rows[1].value, "1 minutes");

  const auto mails = NoteIntentDraftCard::draftRows(intents, MeetingAction::App::gmail);
  ASSERT_EQ(mails.size(), 2u);
  // Searches by label because the row may be missing, so a fixed position would not tell.
  const auto hasHint = [](const NoteIntentDraftCard& card) {
    for (const auto& row : card.rows)
      if (row.label == "Email hint")
        return true;
    return false;
  };
  EXPECT_FALSE(hasHint(mails[0])); // a generic mailbox
  EXPECT_TRUE(hasHint(mails[1]));
  EXPECT_EQ(mails[1].confidence, "High confidence");
  EXPECT_TRUE(NoteIntentDraftCard::draftRows(intents, MeetingAction::App::slack).empty());
}

} // namespace
} // namespace orv

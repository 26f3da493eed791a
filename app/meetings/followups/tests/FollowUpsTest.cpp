// The follow-up tabs beside a note and the ranking of a note's intent apps.
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/meetings/followups/NoteIntentApps.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orv {
namespace {

MeetingAction followUpAction(const std::string& title, const std::string& quote = "said") {
  MeetingAction action;
  action.title = title;
  action.quote = quote;
  action.app = MeetingAction::App::gmail;
  return action;
}

struct TabsFixture {
  int drafts = 0;
  FollowUpTabsModel model{[this](const MeetingAction& action) {
    ++drafts;
    return FollowUpTabsModel::Draft{"", action.title, action.detail, {}, {}, false};
  }};
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (const auto& tab : model.tabs.get())
      out.push_back(tab.action.title);
    return out;
  }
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
    for (const char* title : {"A", "B", "C"})
      f.model.open(followUpAction(title));
    if (c.inFront)
      f.model.selected.set(followUpAction(*c.inFront).id());
    for (std::size_t i = 0; i < c.close.size(); ++i) {
      f.model.close(followUpAction(c.close[i]).id());
      EXPECT_EQ(f.front(), c.fronts[i]) << c.close[i];
    }
  }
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
  auto draft = f.model.tabs.get()[0].draft;
  draft.body = "edited";
  f.model.setDraft(a.id(), draft);
  f.model.open(followUpAction("Other"));
  auto twin = a;
  twin.app = MeetingAction::App::outlook; // equal title and quote: the same tab
  f.model.open(twin);
  EXPECT_EQ(f.order(), (std::vector<std::string>{"Send the deck", "Other"}));
  EXPECT_EQ(f.front(), "Send the deck");
  EXPECT_EQ(f.model.tabs.get()[0].draft.body, "edited");
  EXPECT_EQ(f.drafts, 2);
  // Closed and opened again: a fresh draft.
  f.model.close(a.id());
  f.model.open(a);
  EXPECT_EQ(f.model.tabs.get().back().draft.body, "");
}

TEST(FollowUpTabsModelTest, SetNoteRenamesOrDropsTheTabs) {
  TabsFixture f;
  int titleNotices = 0;
  f.model.noteTitle.changed.connect([&] { ++titleNotices; });
  f.model.setNote(7, "Standup");
  f.model.open(followUpAction("A"));
  f.model.setNote(7, "Standup"); // same id and title: announced, nothing dropped
  EXPECT_EQ(titleNotices, 2);
  f.model.setNote(7, "Renamed");
  EXPECT_EQ(f.order(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(f.front(), "A");
  for (const std::optional<int64_t> other : {std::optional<int64_t>(8), std::optional<int64_t>()}) {
    f.model.open(followUpAction("A"));
    f.model.setNote(other, "");
    EXPECT_TRUE(f.model.tabs.get().empty());
    EXPECT_EQ(f.model.selected.get(), std::nullopt);
    EXPECT_EQ(f.model.noteID(), other);
  }
  f.model.open(followUpAction("A"));
  f.model.selected.set("no such tab");
  EXPECT_EQ(f.model.selectedIndex(), std::nullopt);
}

// Times for the ranking, relative to a fixed now.
const WallTime rankNow = WallTime(std::chrono::seconds(1'800'000'000));
std::string rankTime(int64_t secondsFromNow, bool fraction = false) {
  const std::time_t t = std::chrono::system_clock::to_time_t(rankNow) + secondsFromNow;
  char text[32];
  std::strftime(text, sizeof text, fraction ? "%Y-%m-%dT%H:%M:%S.250Z" : "%Y-%m-%dT%H:%M:%SZ",
                std::gmtime(&t));
  return text;
}

TEST(NoteIntentAppsTest, RanksByConfidenceSoonestTimeAndCount) {
  using App = MeetingAction::App;
  IntentsExtractResponse one;
  one.emailDrafts = {ExtractedEmailDraft{}};
  one.whatsappDrafts = {ExtractedWhatsAppDraft{}};
  one.calendarEvents = {CanonicalCalendarEvent{}};
  one.smsDrafts = {ExtractedSmsDraft{}};
  for (App app : {App::gmail, App::whatsapp, App::calendar, App::sms})
    EXPECT_EQ(NoteIntentApps::noteIntentAppScore(one, app, rankNow), 203);
  EXPECT_EQ(NoteIntentApps::topApps(one, rankNow),
            (std::vector<App>{App::gmail, App::whatsapp, App::calendar}));

  IntentsExtractResponse mixed;
  ExtractedReminder soon;
  soon.confidence = ExtractionConfidence::high;
  soon.dueAt = rankTime(2 * 3600, true);
  mixed.reminders = {soon};
  ExtractedEmailDraft low;
  low.confidence = ExtractionConfidence::low;
  mixed.emailDrafts = std::vector<ExtractedEmailDraft>(6, low); // six count as five
  EXPECT_EQ(NoteIntentApps::noteIntentAppScore(mixed, App::reminders, rankNow), 343);
  EXPECT_EQ(NoteIntentApps::noteIntentAppScore(mixed, App::gmail, rankNow), 115);
  EXPECT_EQ(NoteIntentApps::topApps(mixed, rankNow),
            (std::vector<App>{App::reminders, App::gmail}));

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
  EXPECT_EQ(NoteIntentApps::noteIntentAppScore(one, App::slack, rankNow), 0);
}

} // namespace
} // namespace orv

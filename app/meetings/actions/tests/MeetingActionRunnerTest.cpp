// The runner's outcomes with scripted integrations, calendar, pasteboard and application
// launcher, a manual clock and a real settings file for the done map.
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/IntegrationPlugin.h"
#include "app/integrations/MailDraftPlugin.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "app/meetings/actions/tests/LocalClockText.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/calendar/CalendarStore.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace orv;

namespace {

using OutcomeKind = MeetingActionRunner::Outcome::Kind;
using App = MeetingAction::App;

// The plugin members the runner does not read.
class ScriptedPluginBase : public IntegrationPlugin {
public:
  // The id is what the runner looks a plugin up by, and the name is what appears in its messages.
  ScriptedPluginBase(std::string id, std::string name)
      : id_(std::move(id)), name_(std::move(name)) {}
  std::string id() const override { return id_; }
  std::string displayName() const override { return name_; }
  std::string iconName() const override { return ""; }
  IntegrationCategory category() const override { return IntegrationCategory::email; }
  IntegrationConnectionState connectionState() const override { return state; }
  std::string description() const override { return ""; }
  IntegrationConnectMode connectMode() const override { return {}; }
  std::vector<std::string> benefits() const override { return {}; }
  std::vector<OutputType> supportedOutputTypes() const override { return {}; }
  // Neither connect nor disconnect calls its completion, so a runner that tried to connect by
  // itself would be left waiting.
  void connect(Completion) override {}
  void disconnect(Completion) override {}

  // Public so that a test can disconnect the plugin between runs.
  IntegrationConnectionState state = IntegrationConnectionState::connected;

private:
  std::string id_, name_;
};

// Adds the drafting interface to the plugin. The plain base class lacks it, and one test uses that
// to show what happens with a plugin that cannot write drafts.
class ScriptedMailPlugin : public ScriptedPluginBase, public MailDraftPlugin {
public:
  using ScriptedPluginBase::ScriptedPluginBase;
  // Records the draft first, then either answers within the call or, when held, keeps the
  // completion so that the test decides when the answer comes.
  void createDraft(const std::string& to, const std::string& subject, const std::string& body,
                   DraftCompletion done) override {
    drafts.push_back({to, subject, body});
    if (held)
      pending = std::move(done);
    else
      done(reply);
  }

  ::orv::Outcome<DraftResult> reply =
      ::orv::Outcome<DraftResult>::success({true, "Draft saved in Gmail", std::nullopt});
  // While this is set, a run stays unfinished until the test calls pending itself.
  bool held = false;
  DraftCompletion pending;
  std::vector<std::vector<std::string>> drafts;
};

// A calendar that keeps what it is given. Its fields are public, so tests set the access and the
// failure and read back the saved entries.
class ScriptedCalendar : public CalendarStore {
public:
  Access access(Entity) override { return state; }
  // Counts the question and returns the answer but leaves state as it was, so the next run finds
  // access undetermined and asks again.
  bool requestAccess(Entity) override {
    ++requests;
    return grantOnRequest;
  }
  // The event is recorded even when a failure is set. A returned text is the reason saving failed,
  // and no value means it was saved.
  std::optional<std::string> saveEvent(const Event& e) override {
    events.push_back(e);
    return failure;
  }
  std::optional<std::string> saveReminder(const std::string& title,
                                          const std::string& notes) override {
    reminders.push_back({title, notes});
    return failure;
  }
  Access state = Access::granted;
  bool grantOnRequest = true;
  int requests = 0;
  std::optional<std::string> failure;
  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> reminders;
};

// Knows one person. Sam has an address and any other name finds nobody, which leads to the "No
// address found" messages.
class RunnerContacts : public ContactsSource {
public:
  bool available() override { return true; }
  Found search(const std::string& name) override {
    if (name == "Sam")
      return {{{"Sam Ode", {"sam@example.com"}}}, std::nullopt};
    return {};
  }
};

// The quote matters beyond the notes, as it is part of the action's id. Actions made here without
// one are told apart by title alone.
MeetingAction act(const char* title, App app, std::string detail = "", std::string who = "",
                  std::string when = "", std::string quote = "") {
  MeetingAction a{title, app};
  a.detail = std::move(detail);
  a.who = std::move(who);
  a.whenHint = std::move(when);
  a.quote = std::move(quote);
  return a;
}

class RunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("TZ", "Europe/London", 1);
    // localtime_r need not read TZ again by itself, so the new zone has to be loaded before any
    // local time is worked out.
    tzset();
    // The contacts source is shared by the whole process, which is why TearDown takes it away
    // again before the next test.
    RecipientResolver::setContactsSource(std::make_shared<RunnerContacts>());
    // Thursday 17 December 2026, 10:00 in London.
    clock.setWallNow(std::chrono::system_clock::from_time_t(1797501600));
  }
  void TearDown() override { RecipientResolver::setContactsSource(nullptr); }

  // Gives the runner pointers to the fixture's members and lambdas that capture the fixture, so a
  // runner must not outlive the test. Two runners made from it share the settings file, which is
  // how a restart is played.
  MeetingActionRunner::Environment environment() {
    MeetingActionRunner::Environment env;
    env.defaults = &defaults;
    env.clock = &clock;
    env.plugin = [this](const std::string& id) -> std::shared_ptr<IntegrationPlugin> {
      // Noted before the search, so a plugin that was asked for but does not exist shows up as
      // well.
      asked.push_back(id);
      for (const auto& p : plugins)
        if (p->id() == id)
          return p;
      return nullptr;
    };
    env.calendar = &calendar;
    env.pasteboard = &pasteboard;
    // Logs every identifier tried and succeeds just for the installed ones, so a test can check
    // both the order and where the runner stopped.
    env.openApplication = [this](const std::string& id) {
      tried.push_back(id);
      return installed.count(id) > 0;
    };
    return env;
  }
  // Works for runs that finish before run returns, as they do while the scripted parts answer at
  // once. It is not meant for a held draft, whose completion would come too late for the check
  // below.
  MeetingActionRunner::Outcome runOnce(MeetingActionRunner& runner, const MeetingAction& a,
                                       std::optional<MeetingActionRunner::Draft> d = {}) {
    bool finished = false;
    runner.run(a, d, [&] { finished = true; });
    EXPECT_TRUE(finished);
    // Indexing adds an empty outcome if the run left none, so a missing outcome shows up as a
    // mismatch in the caller.
    return runner.outcomes[a.id()];
  }

  test::TempFolder folder;
  SettingsStore defaults{folder.path() / "defaults.json"};
  ManualClock clock;
  std::vector<std::shared_ptr<IntegrationPlugin>> plugins;
  std::vector<std::string> asked, tried;
  std::set<std::string> installed;
  ScriptedCalendar calendar;
  ScriptedPasteboard pasteboard;
};

} // namespace

TEST_F(RunnerTest, MailDraftOutcomes) {
  auto gmail = std::make_shared<ScriptedMailPlugin>("gmail", "Gmail");
  // arrange changes the connected, working plugin that each round starts from. sentTo is compared
  // only in rows that expect a finished draft.
  struct Row {
    const char* name;
    std::function<void()> arrange;
    MeetingAction action;
    std::optional<MeetingActionRunner::Draft> draft;
    MeetingActionRunner::Outcome expected;
    std::string sentTo;
  } rows[] = {
      {"no plugin",
       [&] { plugins.clear(); },
       act("Email Sam", App::gmail),
       std::nullopt,
       {OutcomeKind::failed, "Gmail is not available on this computer.", ""},
       ""},
      {"not connected",
       [&] { gmail->state = IntegrationConnectionState::disconnected; },
       act("Email Sam", App::gmail),
       std::nullopt,
       {OutcomeKind::needsConnection, "Connect Gmail in Settings to write drafts for you.",
        "gmail"},
       ""},
      {"found address",
       [] {},
       act("Email Sam", App::gmail, "", "Sam"),
       std::nullopt,
       {OutcomeKind::done, "Draft saved in Gmail to sam@example.com.", ""},
       "sam@example.com"},
      {"no address",
       [] {},
       act("Email Jo", App::gmail, "", "Jo"),
       std::nullopt,
       {OutcomeKind::done, "Draft saved in Gmail. No address found, so fill in To: before sending.",
        ""},
       ""},
      {"recipient of spaces",
       [] {},
       act("Email Sam", App::gmail, "", "Sam"),
       MeetingActionRunner::Draft{"   ", "S", "B"},
       {OutcomeKind::done, "Draft saved in Gmail. No address found, so fill in To: before sending.",
        ""},
       ""},
      {"not saved",
       [&] {
         // The request succeeded but the draft was not saved, so the plugin's message is reported
         // as a failure.
         gmail->reply = ::orv::Outcome<DraftResult>::success({false, "Quota hit"});
       },
       act("Email A", App::gmail),
       std::nullopt,
       {OutcomeKind::failed, "Quota hit", ""},
       ""},
      {"insufficient rights",
       [&] {
         // Missing rights are told apart from other errors. The outcome then carries the plugin's
         // id, which the plain failures leave empty.
         gmail->reply = ::orv::Outcome<DraftResult>::failure(
             IntegrationError::insufficientScope("Reconnect Gmail to let Orvindle write drafts."));
       },
       act("Email B", App::gmail),
       std::nullopt,
       {OutcomeKind::needsReconnect, "Reconnect Gmail to let Orvindle write drafts.", "gmail"},
       ""},
      {"other integration error",
       [&] {
         // The runner shows the error's own text, which here includes the "API error: " in front.
         gmail->reply =
             ::orv::Outcome<DraftResult>::failure(IntegrationError::apiError("Server said no"));
       },
       act("Email C", App::gmail),
       std::nullopt,
       {OutcomeKind::failed, "API error: Server said no", ""},
       ""},
      {"other error",
       [&] {
         gmail->reply = ::orv::Outcome<DraftResult>::failure(std::runtime_error("socket closed"));
       },
       act("Email D", App::gmail),
       std::nullopt,
       {OutcomeKind::failed, "socket closed", ""},
       ""},
      {"outlook never asks gmail",
       [&] { plugins = {gmail}; },
       act("Mail E", App::outlook),
       std::nullopt,
       {OutcomeKind::failed, "Outlook is not available on this computer.", ""},
       ""},
      {"a plugin that cannot write drafts",
       [&] { plugins = {std::make_shared<ScriptedPluginBase>("outlook_email", "Chat")}; },
       act("Mail F", App::outlook),
       std::nullopt,
       {OutcomeKind::failed, "Chat cannot write drafts.", ""},
       ""},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Every round starts from the same good state, and arrange has to come after these lines, or
    // they would undo it.
    gmail->state = IntegrationConnectionState::connected;
    gmail->reply = ::orv::Outcome<DraftResult>::success({true, "Draft saved in Gmail"});
    gmail->drafts.clear();
    plugins = {gmail};
    asked.clear();
    // Several rows share the title "Email Sam" and therefore the id. Without this, the draft done
    // in one row would be loaded as already done in the next.
    defaults.remove(MeetingActionRunner::doneMapKey);
    row.arrange();
    // Created after the settings are cleaned because a runner loads the done map when it is
    // constructed.
    MeetingActionRunner runner(environment());
    EXPECT_EQ(runOnce(runner, row.action, row.draft), row.expected);
    EXPECT_FALSE(runner.running());
    // The gmail plugin is registered in the first of these rows, yet it must not be used in place
    // of the missing one.
    if (row.action.app == App::outlook)
      EXPECT_EQ(asked, std::vector<std::string>{"outlook_email"});
    if (row.expected.kind == OutcomeKind::done) {
      ASSERT_EQ(gmail->drafts.size(), 1u);
      // An empty recipient does not stop the draft. It is saved without an address and the message
      // tells the user to fill it in.
      EXPECT_EQ(gmail->drafts[0][0], row.sentTo);
    }
  }
}

TEST_F(RunnerTest, CalendarEventsAndReminders) {
  MeetingActionRunner runner(environment());
  // Nothing said: tomorrow 09:00 to 10:00, a placeholder.
  auto a = act("Book the room", App::calendar, "", "", "", "let's book a room");
  auto outcome = runOnce(runner, a);
  ASSERT_EQ(calendar.events.size(), 1u);
  EXPECT_EQ(test::localClockText(calendar.events[0].start), "Fri 18 09:00");
  EXPECT_EQ(test::localClockText(calendar.events[0].end), "Fri 18 10:00");
  // Rebuilt from the saved event, so the message can be compared with the formatter's own output
  // whatever the default locale is. The exact wording is then checked with a fixed locale.
  const MeetingActionRunner::Schedule placeholder{calendar.events[0].start, calendar.events[0].end,
                                                  true};
  EXPECT_EQ(outcome.message, "Added to your calendar for " +
                                 MeetingActionRunner::formatWhen(placeholder) +
                                 ". No time was said, so move it.");
  // A placeholder shows the day without a clock time, because 09:00 was not said by anybody.
  EXPECT_EQ(MeetingActionRunner::formatWhen(placeholder, "en_GB"), "Fri, 18 Dec");
  // With no detail, name or time hint, the notes still begin with the line break that precedes the
  // quote.
  EXPECT_EQ(calendar.events[0].notes, "\nFrom the meeting:\n\u201Clet's book a room\u201D");

  // A time with a length of half an hour.
  auto b = act("Call", App::calendar, "Agenda", "Jo", "tomorrow at 3 pm for half an hour");
  outcome = runOnce(runner, b);
  ASSERT_EQ(calendar.events.size(), 2u);
  EXPECT_EQ(test::localClockText(calendar.events[1].start), "Fri 18 15:00");
  // The spoken half hour gives 1800 seconds in place of the usual hour. The time was said, so the
  // slot is no placeholder and the message leaves out the advice to move it.
  EXPECT_EQ(calendar.events[1].end - calendar.events[1].start, std::chrono::seconds(1800));
  const MeetingActionRunner::Schedule timed{calendar.events[1].start, calendar.events[1].end,
                                            false};
  EXPECT_EQ(outcome.message,
            "Added to your calendar for " + MeetingActionRunner::formatWhen(timed) + ".");
  EXPECT_EQ(MeetingActionRunner::formatWhen(timed, "en_GB"), "Fri, 18 Dec, 15:00");
  EXPECT_EQ(calendar.events[1].notes, "Agenda\nWho: Jo\nWhen: tomorrow at 3 pm for half an hour");

  // A weekday alone: 09:00 that day, one hour, a placeholder.
  auto slot =
      MeetingActionRunner::schedule(act("Sync", App::calendar, "", "", "Monday"), clock.wallNow());
  // The reference moment is Thursday the 17th, so the coming Monday is the 21st.
  EXPECT_EQ(test::localClockText(slot.start), "Mon 21 09:00");
  EXPECT_EQ(slot.end - slot.start, std::chrono::seconds(3600));
  EXPECT_TRUE(slot.isPlaceholder);
  // A time without a length lasts an hour.
  slot = MeetingActionRunner::schedule(act("Sync", App::calendar, "", "", "at 16:30"),
                                       clock.wallNow());
  EXPECT_EQ(slot.end - slot.start, std::chrono::seconds(3600));
  EXPECT_FALSE(slot.isPlaceholder);

  // A reminder gets the notes and no date, even with a time said.
  outcome = runOnce(runner, act("Pay rent", App::reminders, "  Rent  ", "", "friday 5pm"));
  EXPECT_EQ(outcome, (MeetingActionRunner::Outcome{OutcomeKind::done, "Added to Reminders.", ""}));
  ASSERT_EQ(calendar.reminders.size(), 1u);
  // The detail is trimmed, and the spoken time survives just as a line in the notes.
  EXPECT_EQ(calendar.reminders[0],
            (std::pair<std::string, std::string>{"Pay rent", "Rent\nWhen: friday 5pm"}));

  // Saving fails.
  calendar.failure = "no default calendar";
  // The failure stays set for both calls, and each kind of entry has its own wording around the
  // store's reason.
  EXPECT_EQ(runOnce(runner, act("X", App::calendar)).message,
            "Could not add the event: no default calendar");
  EXPECT_EQ(runOnce(runner, act("Y", App::reminders)).message,
            "Could not add the reminder: no default calendar");
}

TEST_F(RunnerTest, AccessToTheCalendarStore) {
  // requests is the count for one run and doubles below because an event and a reminder are run.
  // Refused access is not asked for again, even though the answer would be yes.
  struct Row {
    CalendarStore::Access state;
    bool grant;
    int requests;
    bool added;
  } rows[] = {
      {CalendarStore::Access::refused, true, 0, false},
      {CalendarStore::Access::undetermined, false, 1, false},
      {CalendarStore::Access::undetermined, true, 1, true},
  };
  // The titles repeat in every row, which works because a failed run is not kept as done. The row
  // that succeeds has to stay last, or later rows would find both actions already done.
  for (const auto& row : rows) {
    // A new calendar also sets the count of requests back to zero.
    calendar = ScriptedCalendar{};
    calendar.state = row.state;
    calendar.grantOnRequest = row.grant;
    MeetingActionRunner runner(environment());
    auto event = runOnce(runner, act("Meet", App::calendar));
    auto task = runOnce(runner, act("Do", App::reminders));
    EXPECT_EQ(calendar.requests, row.requests * 2);
    EXPECT_EQ(event.kind == OutcomeKind::done, row.added);
    if (!row.added) {
      EXPECT_EQ(
          event.message,
          "The desktop's calendars cannot be reached. Open the Calendar app once, then try again.");
      EXPECT_EQ(task.message, "The desktop's task lists cannot be reached. Open the Calendar app "
                              "once, then try again.");
    }
  }
  MeetingActionRunner::Environment none = environment();
  none.calendar = nullptr;
  MeetingActionRunner runner(none);
  // Needs a title of its own, since "Meet" was stored as done by the last row above.
  EXPECT_EQ(runOnce(runner, act("Meet again", App::calendar)).kind, OutcomeKind::failed);
}

TEST_F(RunnerTest, CopyAndOpen) {
  // Only the second identifier is installed, so the first attempt fails, the second succeeds and
  // both appear in the log.
  installed = {"desktop.WhatsApp"};
  MeetingActionRunner runner(environment());
  EXPECT_EQ(runOnce(runner, act("Text Jo", App::whatsapp, "See you at 5")).message,
            "Copied, and WhatsApp is open. Paste it in.");
  EXPECT_EQ(tried, (std::vector<std::string>{"net.whatsapp.WhatsApp", "desktop.WhatsApp"}));
  EXPECT_EQ(pasteboard.current, "See you at 5");
  tried.clear();
  EXPECT_EQ(runOnce(runner, act("Note it", App::unknown)).message, "Copied to the clipboard.");
  EXPECT_TRUE(tried.empty());
  // The detail is empty, so the title is copied in its place.
  EXPECT_EQ(pasteboard.current, "Note it");
  // The edited body wins over both the title and the detail. No Slack application is installed
  // here, so the message does not claim that one is open.
  EXPECT_EQ(runOnce(runner, act("Ping", App::slack), MeetingActionRunner::Draft{"", "", "edited"})
                .message,
            "Copied to the clipboard.");
  EXPECT_EQ(pasteboard.current, "edited");
}

TEST_F(RunnerTest, OneAtATimeAndDoneOnceEvenAcrossARestart) {
  auto gmail = std::make_shared<ScriptedMailPlugin>("gmail", "Gmail");
  // Holding the draft keeps the first run open, so that a second can be started in the middle of
  // it.
  gmail->held = true;
  plugins = {gmail};
  auto first = act("Email Sam", App::gmail, "", "Sam", "", "q");
  {
    // The block destroys this runner at its end, and only the settings carry over to the next one.
    MeetingActionRunner runner(environment());
    bool firstDone = false, secondDone = false;
    runner.run(first, std::nullopt, [&] { firstDone = true; });
    EXPECT_EQ(runner.running(), first.id());
    // A run started during another is dropped. Its completion is still called at once, so the
    // caller does not wait, but there is no outcome and nothing is copied.
    runner.run(act("Other", App::unknown), std::nullopt, [&] { secondDone = true; });
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(runner.outcomes.empty());
    EXPECT_TRUE(pasteboard.writes.empty());
    // Answering the draft finishes the first run, stores it as done and frees the runner.
    gmail->pending(::orv::Outcome<DraftResult>::success({true, "Draft saved in Gmail"}));
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(runner.running());
  }
  // A new runner on the same settings knows it, and an equal id counts as done.
  MeetingActionRunner later(environment());
  EXPECT_EQ(later.outcomes[first.id()],
            (MeetingActionRunner::Outcome{OutcomeKind::done,
                                          "Draft saved in Gmail to sam@example.com.", ""}));
  // Another app but the same title and quote, hence the same id. The run calls back without
  // writing a second draft or looking up the Outlook plugin.
  auto twin = first;
  twin.app = App::outlook;
  bool called = false;
  later.run(twin, std::nullopt, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_FALSE(later.running());
  EXPECT_EQ(gmail->drafts.size(), 1u);
  EXPECT_EQ(asked, std::vector<std::string>{"gmail"});
}

TEST_F(RunnerTest, AStoredDoneMapOfOtherValuesStartsEmptyAndIsOverwritten) {
  SettingsStore::Dictionary odd;
  // One value is a number, so the map as a whole is refused, including the entry that is a proper
  // text.
  odd.entries = {{"a", "done"}, {"b", 3}};
  defaults.set(MeetingActionRunner::doneMapKey, odd);
  MeetingActionRunner runner(environment());
  EXPECT_TRUE(runner.outcomes.empty());
  runOnce(runner, act("Copy", App::unknown));
  const auto stored = defaults.dictionary(MeetingActionRunner::doneMapKey);
  ASSERT_TRUE(stored);
  // Without a quote the id is just the title, so that is the key, and the stored value is the
  // message shown to the user.
  EXPECT_EQ(stored->entries["Copy"], "Copied to the clipboard.");
}

TEST_F(RunnerTest, DraftForTheEditor) {
  MeetingActionRunner runner(environment());
  // Fills in the fields from the action as a run would: the address comes from the contacts, the
  // body falls back to the title because there is no detail, and "tomorrow" becomes 09:00 marked
  // as a placeholder.
  const auto d = runner.draft(act("Email Sam", App::gmail, "", "Sam", "tomorrow"));
  EXPECT_EQ(d.recipient, "sam@example.com");
  EXPECT_EQ(d.subject, "Email Sam");
  EXPECT_EQ(d.body, "Email Sam");
  EXPECT_EQ(test::localClockText(d.start), "Fri 18 09:00");
  EXPECT_TRUE(d.isPlaceholderTime);
}

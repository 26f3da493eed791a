// Draws the follow-up views with sample actions and intents to PNGs in the folder given as the
// first argument: the chip row, the intent icons with a pinned preview, the tab bar and the
// action screen for an e-mail, an event, a reminder and a message. Nothing is written anywhere
// else: the settings and secrets live in a temporary folder and in memory.
#include "app/backend/KeychainManager.h"
#include "app/integrations/IntegrationManager.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/meetings/followups/views/FollowUpTabBar.h"
#include "app/meetings/followups/views/MeetingActionScreen.h"
#include "app/meetings/followups/views/MeetingActionToolbarRow.h"
#include "app/meetings/followups/views/NoteIntentIconRow.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

using namespace orv;

namespace {

// Fields not set here keep their defaults.
MeetingAction sampleAction(const std::string& title, MeetingAction::App app,
                           const std::string& quote) {
  MeetingAction action;
  action.title = title;
  action.quote = quote;
  action.app = app;
  return action;
}

// One e-mail, one event and one reminder. main() takes the first icon's app without checking for
// an empty list, so at least one draft here must yield an icon.
IntentsExtractResponse sampleIntents() {
  IntentsExtractResponse intents;
  ExtractedEmailDraft mail;
  mail.subject = "Quarterly numbers";
  mail.toName = "Sam";
  mail.body = "Here are the numbers we talked about.";
  intents.emailDrafts = {mail};
  CanonicalCalendarEvent event;
  event.title = "Planning";
  event.startAt = "2026-12-18T10:00:00Z";
  event.endAt = "2026-12-18T11:00:00Z";
  // The event is the one sample marked as ambiguous.
  event.ambiguityFlags = std::vector<std::string>{"time_of_day"};
  intents.calendarEvents = {event};
  ExtractedReminder reminder;
  reminder.title = "Call the venue";
  reminder.dueAt = "2026-12-19T09:00:00Z";
  intents.reminders = {reminder};
  return intents;
}

// Pending events, such as layout requests, are handled before the widget is grabbed. A failed
// write is reported and returned, not fatal, so the remaining pictures are still tried.
bool save(QWidget& widget, const QDir& out, const char* name) {
  QApplication::processEvents();
  const bool saved = widget.grab().save(out.filePath(name));
  if (!saved)
    std::fprintf(stderr, "could not write %s\n", name);
  return saved;
}

} // namespace

int main(int argc, char** argv) {
  // Built before the arguments are counted, because QApplication removes the options it knows from
  // argc and argv. With "-platform offscreen OUT", argc drops from 4 to 2 and OUT becomes argv[1].
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  // Declared before the settings store that lives in it: locals are destroyed in reverse order, so
  // the store goes first and the folder is removed afterwards.
  QTemporaryDir scratch;
  SettingsStore defaults{std::filesystem::path(scratch.path().toStdString()) / "defaults.json"};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.followups-showcase"};
  ManualClock clock;
  // Holds plain pointers to the locals above, which therefore have to be declared before the
  // manager and outlive it.
  IntegrationEnvironment environment;
  environment.keychain = &keychain;
  environment.defaults = &defaults;
  environment.main = &clock;
  // The factory supplies no plugins, so no real integration takes part in the pictures.
  IntegrationManager manager(environment, [](const IntegrationEnvironment&) {
    return std::vector<std::shared_ptr<IntegrationPlugin>>{};
  });
  MeetingActionRunner runner(MeetingActionRunner::Environment{&defaults, &clock});
  // Collects the results with &=, which does not short-circuit: each save() runs even after an
  // earlier one has failed.
  bool ok = true;

  const auto mail = sampleAction("Send Sam the numbers", MeetingAction::App::gmail, "send Sam");
  const auto event = sampleAction("Book the planning", MeetingAction::App::calendar, "book it");
  const auto reminder = sampleAction("Call the venue", MeetingAction::App::reminders, "call them");
  const auto message = sampleAction("Tell the team", MeetingAction::App::slack, "tell them");

  // Starts as the e-mail action's id, so that the first chip is drawn as the open one.
  std::optional<std::string> opened = mail.id();
  MeetingActionToolbarRow row(runner, Binding<std::optional<std::string>>::to(opened), {});
  row.setActions({mail, event, reminder, message});
  row.show();
  ok &= save(row, out, "chip-row.png");

  bool previewing = false;
  NoteIntentIconRow icons(sampleIntents(), Binding<bool>::to(previewing), &manager, clock);
  icons.show();
  // A click pins the preview, whereas hovering would leave it open to being closed again.
  icons.clickIcon(icons.apps().front());
  if (icons.popover())
    ok &= save(*icons.popover(), out, "intent-preview.png");

  // The tabs get their drafts from the same runner as the screens below. It is captured by
  // reference and so must outlive the model.
  FollowUpTabsModel tabs([&runner](const MeetingAction& a) { return runner.draft(a); });
  tabs.setNote(1, "Weekly sync");
  for (const auto& action : {mail, event, reminder})
    tabs.open(action);
  FollowUpTabBar bar(tabs, 32, 150);
  bar.resize(640, 36);
  bar.show();
  ok &= save(bar, out, "tab-bar.png");

  const std::pair<MeetingAction, const char*> screens[] = {{mail, "screen-email.png"},
                                                           {event, "screen-event.png"},
                                                           {reminder, "screen-reminder.png"},
                                                           {message, "screen-message.png"}};
  for (const auto& [action, name] : screens) {
    // Each pass has its own draft, declared before the screen because the screen's binding refers
    // to it.
    MeetingActionRunner::Draft draft = runner.draft(action);
    MeetingActionScreen screen(action, Binding<MeetingActionRunner::Draft>::to(draft), runner);
    screen.resize(760, 720);
    screen.show();
    ok &= save(screen, out, name);
  }
  // 1 means that at least one picture could not be written; a missing argument has already
  // returned 2.
  return ok ? 0 : 1;
}

// A follow-up action copied and its application opened on a private X server: the body is on
// the CLIPBOARD and the application's desktop file ran (its Exec leaves a marker).
#include "app/testkit/XvfbSession.h"

#include "app/state/FollowUpServices.h"
#include "base/SettingsStore.h"
#include "platform/paste/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <fstream>

using namespace orv;
using namespace orv::testing;

TEST(FollowUpDesktop, CopyAndOpenPutsTheBodyOnTheClipboardAndStartsTheApplication) {
  XvfbSession::ensure();
  const auto home = XvfbSession::home();
  const auto apps = home / "data" / "applications";
  std::filesystem::create_directories(apps);
  const auto marker = home / "slack-opened";
  std::ofstream(apps / "slack.desktop")
      << "[Desktop Entry]\nType=Application\nName=Slack\nExec=touch " << marker.string() << "\n";
  // Only the test's applications are installed.
  ::setenv("XDG_DATA_DIRS", (home / "no-system-data").c_str(), 1);

  QtPasteboard pasteboard;
  FollowUpServices services(&pasteboard, FollowUpServices::Stores{});
  auto env = services.runnerEnvironment();
  SettingsStore settings(home / "follow-up-settings.json");
  env.defaults = &settings;
  MeetingActionRunner runner(env);
  using Outcome = MeetingActionRunner::Outcome;

  MeetingAction slack;
  slack.title = "Tell Sam";
  slack.app = MeetingAction::App::slack;
  slack.detail = "The deck is ready.";
  runner.run(slack, std::nullopt, [] {});
  EXPECT_EQ(runner.outcomes[slack.id()],
            (Outcome{Outcome::Kind::done, "Copied, and Slack is open. Paste it in.", ""}));
  EXPECT_TRUE(XvfbSession::waitFor([&] { return std::filesystem::exists(marker); }, 5000));
  EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "The deck is ready.");

  // Nothing installed for WhatsApp: copied only, the draft's body taking the detail's place.
  MeetingAction whatsapp = slack;
  whatsapp.app = MeetingAction::App::whatsapp;
  whatsapp.title = "Tell Priya";
  MeetingActionRunner::Draft draft{"", "Tell Priya", "Edited body", {}, {}, true};
  runner.run(whatsapp, draft, [] {});
  EXPECT_EQ(runner.outcomes[whatsapp.id()],
            (Outcome{Outcome::Kind::done, "Copied to the clipboard.", ""}));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Edited body");
  ::unsetenv("XDG_DATA_DIRS");
}

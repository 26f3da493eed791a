#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/ScriptedPasteKeys.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Lines = std::vector<std::string>;
const char* kAccessibilityURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

class AutoPasteServiceTest : public ::testing::Test {
protected:
  AutoPasteServiceTest() {
    Log::setSink([this](const std::string& l) { log.push_back(l); });
  }
  ~AutoPasteServiceTest() override { Log::setSink({}); }

  void front(const std::string& name, bool terminal) {
    workspace.setFrontmost(Workspace::Application{name, "org." + name, 42, terminal});
  }

  Lines log;
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
  ScriptedPasteKeys keys;
  ScriptedWorkspace workspace;
  RecordingTakeNudges nudges;
  ScriptedTakeAlerts alerts;
  ManualClock clock;
  AutoPasteService service{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, clock}};
};

TEST_F(AutoPasteServiceTest, PastesWithTheChordOfTheFrontApplication) {
  front("gedit", false);
  service.paste();
  front("xterm", true);
  service.paste();
  EXPECT_EQ(keys.chords, (Lines{"ctrl+v", "ctrl+shift+v"}));
  EXPECT_EQ(nudges.lines, (Lines{"reset", "reset"}));
  EXPECT_EQ(log, (Lines{"[AutoPaste] Posted Ctrl+V to the focused app",
                        "[AutoPaste] Posted Ctrl+Shift+V to the focused app"}));
}

TEST_F(AutoPasteServiceTest, AutoPasteOffSendsNoKeysAndBlamesTheSetting) {
  settings.set("autoPasteEnabled", false);
  service.paste();
  EXPECT_TRUE(keys.chords.empty());
  EXPECT_EQ(nudges.lines, (Lines{"fallback:setting"}));
  EXPECT_EQ(log, (Lines{"[AutoPaste] Skipped \u2014 disabled in settings"}));
  EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(AutoPasteServiceTest, WithoutAccessibilityTheAlertComesOncePerRun) {
  accessibility.setTrusted(false);
  alerts.answer = 1; // "Not now"
  service.paste();
  service.paste();
  EXPECT_TRUE(keys.chords.empty());
  ASSERT_EQ(alerts.shown().size(), 1u);
  const auto alert = alerts.shown()[0];
  EXPECT_EQ(alert.message, "Auto-paste needs the desktop's accessibility support");
  EXPECT_EQ(alert.buttons, (Lines{"Open Accessibility Settings", "Not now"}));
  EXPECT_EQ(alert.informative.substr(0, 66),
            "Your dictation is on the clipboard \u2014 press Ctrl+V to place it.\n\n");
  EXPECT_NE(alert.informative.find("Open Accessibility Settings to turn it on"), std::string::npos);
  EXPECT_EQ(nudges.lines, (Lines{"fallback:accessibility", "fallback:accessibility"}));
  EXPECT_EQ(accessibility.trustRequests(), 0);
  EXPECT_TRUE(workspace.openedURLs().empty());
  EXPECT_EQ(log[0], "[AutoPaste] Skipped \u2014 no Accessibility permission; text left on "
                    "clipboard");
}

TEST_F(AutoPasteServiceTest, OpeningTheSettingsTurnsAccessibilityOn) {
  accessibility.setTrusted(false);
  alerts.answer = 0;
  service.paste();
  EXPECT_EQ(accessibility.trustRequests(), 1);
  EXPECT_EQ(workspace.openedURLs(), (Lines{kAccessibilityURL}));
}

TEST_F(AutoPasteServiceTest, KeysThatCannotBeSentTellTheNudgesNothing) {
  keys.fail = true;
  service.paste();
  EXPECT_TRUE(nudges.lines.empty());
  EXPECT_EQ(log, (Lines{"[AutoPaste] Failed to create event source"}));
}

TEST_F(AutoPasteServiceTest, TheFocusedElementIsCapturedOffTheMainThreadOnlyWhenTrusted) {
  const int id = accessibility.addField({"text"});
  AccessibilityElementRef got;
  bool called = false;
  service.captureFocusedElement([&](AccessibilityElementRef e) {
    got = e;
    called = true;
  });
  clock.runPending();
  ASSERT_TRUE(called);
  ASSERT_TRUE(got);
  EXPECT_EQ(ScriptedAccessibility::idOf(*got), id);
  accessibility.setTrusted(false);
  service.captureFocusedElement([&](AccessibilityElementRef e) { got = e; });
  EXPECT_FALSE(got);
}

} // namespace
} // namespace orv

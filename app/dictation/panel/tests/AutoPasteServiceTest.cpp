#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/ScriptedPasteKeys.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <memory>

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
  ScriptedPasteboard pasteboard;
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

// An X11 focus that is an xterm or not, recording the Shift+Insert chords pressed into it.
struct ScriptedX11Focus final : X11FocusPaste {
  bool focusIsXterm() override { return xterm; }
  bool pressShiftInsert() override {
    ++shiftInserts;
    return sends;
  }
  bool xterm = true;
  bool sends = true;
  int shiftInserts = 0;
};

// xterm takes neither CLIPBOARD nor Ctrl+(Shift+)V: the text goes to PRIMARY and Shift+Insert
// into its window, whatever the front application is said to be; where PRIMARY cannot be set
// the take is not said to be pasted.
TEST_F(AutoPasteServiceTest, AnXtermGetsThePrimarySelectionAndShiftInsert) {
  ScriptedX11Focus focus;
  ScriptedPasteboard primary;
  AutoPasteService x11{{settings, accessibility, keys, workspace, nudges, alerts, clock, clock,
                        nullptr, &focus, &primary}};
  std::vector<bool> results;
  auto record = [&](bool pasted) { results.push_back(pasted); };
  front("Terminal", true); // the front application may say nothing of the X11 window
  x11.paste(record, "ls -la");
  EXPECT_EQ(primary.primary, "ls -la");
  EXPECT_EQ(focus.shiftInserts, 1);
  EXPECT_TRUE(keys.chords.empty());
  primary.hasPrimary = false;
  x11.paste(record, "again");
  EXPECT_EQ(focus.shiftInserts, 1);
  focus.xterm = false; // another window: its usual chord
  x11.paste(record, "gedit");
  EXPECT_EQ(keys.chords, (Lines{"ctrl+shift+v"}));
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(log, (Lines{"[AutoPaste] Posted Shift+Insert to the focused xterm",
                        "[AutoPaste] Not pasted \u2014 xterm pastes only the primary selection, "
                        "which cannot be set here. Text left on clipboard",
                        "[AutoPaste] Posted Ctrl+Shift+V to the focused app"}));
}

// A text left on the clipboard is said with the keys that paste it where the user is: xterm's
// Shift+Insert (its PRIMARY gets the text too), a terminal's Ctrl+Shift+V, else Ctrl+V; none
// where no window is named, or PRIMARY cannot be set for an xterm.
TEST_F(AutoPasteServiceTest, TheKeysThatPasteByHandWhereTheUserIs) {
  struct Case {
    const char* name;
    bool xterm, canPrimary, known, terminal;
    std::optional<std::string> keys;
  };
  for (const Case& c : std::vector<Case>{
           {"xterm", true, true, true, true, "Shift+Insert"},
           {"xterm without a primary selection", true, false, true, true, std::nullopt},
           {"foot", false, true, true, true, "Ctrl+Shift+V"},
           {"an editor", false, true, true, false, "Ctrl+V"},
           {"no window named", false, true, false, false, std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    ScriptedX11Focus focus;
    focus.xterm = c.xterm;
    ScriptedPasteboard primary;
    primary.hasPrimary = c.canPrimary;
    AutoPasteService x11{{settings, accessibility, keys, workspace, nudges, alerts, clock, clock,
                          nullptr, &focus, &primary}};
    if (c.known)
      front(c.name, c.terminal);
    else
      workspace.setFrontmost(std::nullopt);
    EXPECT_EQ(x11.manualPasteKeys("ls -la"), c.keys);
    EXPECT_EQ(primary.primary,
              c.xterm && c.canPrimary ? std::optional<std::string>("ls -la") : std::nullopt);
  }
}

// Where the desktop names no front application (GNOME: foot or kitty, which speak no AT-SPI)
// the window may be a terminal, which would read Ctrl+V as ^V: the text goes onto the primary
// selection too and Shift+Insert is pressed, which terminals paste from that selection and other
// toolkits from the clipboard. Without a primary selection, or where the desktop does not ask
// for it, the usual chords stay.
TEST_F(AutoPasteServiceTest, AWindowNothingIsKnownOfGetsShiftInsertWithBothSelections) {
  struct Case {
    const char* name;
    bool known, terminal, gnome, canPrimary, canShiftInsert;
    const char* chord;
    bool primarySet;
  };
  for (const Case& c : std::vector<Case>{
           {"foot on GNOME", false, false, true, true, true, "shift+insert", true},
           {"a named terminal", true, true, true, true, true, "ctrl+shift+v", false},
           {"a named editor", true, false, true, true, true, "ctrl+v", false},
           {"no primary selection", false, false, true, false, true, "ctrl+v", false},
           {"keys without Shift+Insert", false, false, true, true, false, "ctrl+v", false},
           {"another desktop", false, false, false, true, true, "ctrl+v", false},
       }) {
    SCOPED_TRACE(c.name);
    ScriptedPasteboard primary;
    primary.hasPrimary = c.canPrimary;
    ScriptedPasteKeys chords;
    chords.shiftInsert = c.canShiftInsert;
    AutoPasteService::Environment env{settings, accessibility, chords,  workspace, nudges,  alerts,
                                      clock,    clock,         nullptr, nullptr,   &primary};
    env.shiftInsertWhereUnknown = c.gnome;
    AutoPasteService gnome{std::move(env)};
    if (c.known)
      front(c.terminal ? "foot" : "gedit", c.terminal);
    else
      workspace.setFrontmost(std::nullopt);
    bool pasted = false;
    gnome.paste([&](bool ok) { pasted = ok; }, "make test");
    EXPECT_TRUE(pasted);
    EXPECT_EQ(chords.chords, Lines{c.chord});
    EXPECT_EQ(primary.primary == std::optional<std::string>("make test"), c.primarySet);
  }
}

// The desktop copies the primary selection over for its own windows before they can paste it
// (GNOME's XWayland): Shift+Insert waits for that, and a service gone meanwhile presses nothing.
TEST_F(AutoPasteServiceTest, ShiftInsertWaitsUntilTheDesktopHasThePrimarySelection) {
  ScriptedPasteboard primary;
  primary.holdOffer = true;
  ScriptedPasteKeys chords;
  chords.shiftInsert = true;
  auto gnome = [&] {
    AutoPasteService::Environment env{settings, accessibility, chords,  workspace, nudges,  alerts,
                                      clock,    clock,         nullptr, nullptr,   &primary};
    env.shiftInsertWhereUnknown = true;
    return std::make_unique<AutoPasteService>(std::move(env));
  };
  workspace.setFrontmost(std::nullopt);
  std::vector<bool> results;
  auto service = gnome();
  service->paste([&](bool ok) { results.push_back(ok); }, "make test");
  EXPECT_EQ(primary.primary, "make test");
  EXPECT_TRUE(chords.chords.empty()) << "pressed before the desktop had the selection";
  primary.offer();
  EXPECT_EQ(chords.chords, Lines{"shift+insert"});
  EXPECT_EQ(results, std::vector<bool>{true});

  service->paste([&](bool ok) { results.push_back(ok); }, "make again");
  service.reset();
  primary.offer();
  EXPECT_EQ(chords.chords, Lines{"shift+insert"});
  EXPECT_EQ(results, std::vector<bool>{true});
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

TEST_F(AutoPasteServiceTest, TheChordsResultReachesTheCaller) {
  std::vector<bool> results;
  service.paste([&](bool pasted) { results.push_back(pasted); });
  keys.fail = true;
  service.paste([&](bool pasted) { results.push_back(pasted); });
  settings.set("autoPasteEnabled", false);
  service.paste([&](bool pasted) { results.push_back(pasted); });
  EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
}

// Where the desktop asks the user first (GNOME), the first take says what the question is for;
// "Not now" or the desktop's refusal, silence or withdrawal leaves the text on the clipboard,
// and no later take asks again.
TEST_F(AutoPasteServiceTest, TheDesktopsQuestionIsExplainedFirstAndItsAnswerDecides) {
  const struct {
    const char* name;
    int alertAnswer;
    std::optional<std::optional<PasteKeysError>> desktop; // none: never asked
    bool pasted;
    const char* line;
  } cases[] = {
      {"granted", 0, std::optional<PasteKeysError>(), true,
       "[AutoPaste] Posted Ctrl+V to the focused app"},
      {"refused", 0, std::optional(PasteKeysError::refused), false,
       "[AutoPaste] Not pasted \u2014 Permission to press the paste keys was refused. Text left "
       "on clipboard"},
      {"unanswered", 0, std::optional(PasteKeysError::unanswered), false,
       "[AutoPaste] Not pasted \u2014 The desktop's question was not answered in time. Text left "
       "on clipboard"},
      {"not now", 1, std::nullopt, false,
       "[AutoPaste] Skipped \u2014 the desktop may not press keys for Orvindle; text left on "
       "clipboard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    keys.chords.clear();
    ScriptedTakeAlerts asked;
    asked.answer = c.alertAnswer;
    AutoPasteService wayland{
        {settings, accessibility, keys, workspace, nudges, asked, clock, clock, &pasteboard}};
    keys.consentState = PasteKeys::Consent::notAsked;
    keys.holdAnswer = true;
    std::optional<bool> result;
    wayland.paste([&](bool pasted) { result = pasted; });
    ASSERT_EQ(asked.shown().size(), 1u);
    EXPECT_EQ(asked.shown()[0].message, "Orvindle will ask the desktop to press Ctrl+V for you");
    EXPECT_EQ(asked.shown()[0].buttons, (Lines{"Continue", "Not now"}));
    if (c.desktop) {
      EXPECT_FALSE(result) << "the answer is awaited";
      keys.answer(*c.desktop);
      EXPECT_FALSE(result) << "and handed over on the main thread";
      clock.runPending();
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.pasted);
    EXPECT_EQ(keys.chords.size(), c.pasted ? 1u : 0u);
    EXPECT_EQ(log.back(), c.line);
    if (c.alertAnswer == 1) {
      EXPECT_EQ(keys.consent(), PasteKeys::Consent::refused);
      wayland.paste([&](bool pasted) { result = pasted; });
      EXPECT_EQ(asked.shown().size(), 1u) << "asked again only from the settings";
      EXPECT_FALSE(*result);
    }
  }
}

// The desktop answers after the service went with its take (a quit while the question was up):
// the answer finds it gone and does nothing.
TEST_F(AutoPasteServiceTest, AnAnswerAfterTheServiceWentDoesNothing) {
  auto wayland = std::make_unique<AutoPasteService>(AutoPasteService::Environment{
      settings, accessibility, keys, workspace, nudges, alerts, clock, clock, &pasteboard});
  keys.holdAnswer = true;
  bool answered = false;
  wayland->paste([&](bool) { answered = true; });
  wayland.reset();
  keys.answer(std::nullopt);
  clock.runPending();
  EXPECT_FALSE(answered);
}

// On Wayland, trusted means a clipboard this desktop lets us set and a way to press the chord;
// the desktop's accessibility does not matter to the paste there.
TEST_F(AutoPasteServiceTest, OnWaylandTrustIsTheClipboardAndTheKeys) {
  AutoPasteService wayland{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, clock, &pasteboard}};
  accessibility.setTrusted(false);
  EXPECT_TRUE(wayland.isTrusted());
  keys.available = false;
  EXPECT_FALSE(wayland.isTrusted());
  std::optional<bool> result;
  wayland.paste([&](bool pasted) { result = pasted; });
  EXPECT_EQ(result, std::optional(false));
  ASSERT_EQ(alerts.shown().size(), 1u);
  EXPECT_EQ(alerts.shown()[0].message, "Auto-paste needs a desktop that lets Orvindle paste");
  EXPECT_EQ(alerts.shown()[0].informative.substr(0, 64),
            "Your dictation is on the clipboard \u2014 press Ctrl+V to place it.");
  EXPECT_EQ(accessibility.trustRequests(), 0) << "no accessibility page to open";
  keys.available = true;
  pasteboard.available = false;
  EXPECT_FALSE(wayland.isTrusted());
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

namespace orv {
namespace {

// A shortcut that reports presses only ended the take: the paste chord waits until its keys
// are up, asking again as the wait ends, since a repeat may have come meanwhile.
TEST_F(AutoPasteServiceTest, ThePasteWaitsUntilTheShortcutsKeysAreUp) {
  std::vector<Duration> waits{std::chrono::milliseconds(700), std::chrono::milliseconds(130),
                              Duration(0)};
  size_t asked = 0;
  AutoPasteService::Environment environment{settings, accessibility, keys,  workspace,
                                            nudges,   alerts,        clock, clock};
  environment.untilShortcutKeysUp = [&] { return waits[std::min(asked++, waits.size() - 1)]; };
  auto waiting = std::make_unique<AutoPasteService>(environment);
  std::optional<bool> pasted;
  waiting->paste([&](bool ok) { pasted = ok; });
  EXPECT_TRUE(keys.chords.empty()) << "the keys are still down";
  clock.advance(std::chrono::milliseconds(699));
  EXPECT_TRUE(keys.chords.empty());
  clock.advance(std::chrono::milliseconds(1)); // a repeat came: another 130 ms
  EXPECT_TRUE(keys.chords.empty());
  clock.advance(std::chrono::milliseconds(130));
  EXPECT_EQ(keys.chords, (Lines{"ctrl+v"}));
  EXPECT_EQ(pasted, true);

  // A service gone before its wait is over presses nothing.
  asked = 0;
  waiting->paste();
  waiting.reset();
  clock.advance(std::chrono::seconds(2));
  EXPECT_EQ(keys.chords, (Lines{"ctrl+v"}));
}

// A press heard after the wait ended but before the keys went (while GNOME takes the primary
// selection over for Shift+Insert) holds them until its own keys are up.
TEST_F(AutoPasteServiceTest, APressHeardAsTheKeysAreAboutToGoHoldsThem) {
  ScriptedPasteboard primary;
  primary.holdOffer = true;
  ScriptedPasteKeys chords;
  chords.shiftInsert = true;
  Duration keysUpIn{0};
  AutoPasteService::Environment env{settings, accessibility, chords,  workspace, nudges,  alerts,
                                    clock,    clock,         nullptr, nullptr,   &primary};
  env.shiftInsertWhereUnknown = true;
  env.untilShortcutKeysUp = [&] { return keysUpIn; };
  AutoPasteService gnome{std::move(env)};
  workspace.setFrontmost(std::nullopt);
  std::optional<bool> pasted;
  gnome.paste([&](bool ok) { pasted = ok; }, "make test");
  keysUpIn = std::chrono::milliseconds(700); // the next take's press
  primary.offer();
  EXPECT_TRUE(chords.chords.empty()) << "pressed with the next press's Ctrl and Alt";
  clock.advance(std::chrono::milliseconds(699));
  keysUpIn = Duration(0);
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(chords.chords, Lines{"shift+insert"});
  EXPECT_EQ(pasted, true);
}

} // namespace
} // namespace orv

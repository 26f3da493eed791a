#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/backend/SessionTokenCheck.h"
#include "app/dictation/hotkeys/tests/RecordingTake.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace orv {
namespace {

using test::RecordingTake;
using test::Trace;

struct World {
  std::filesystem::path file;
  ManualClock clock;
  SettingsStore settings;
  NotificationCenter center{clock};
  Trace trace;
  bool signedIn = true;
  SessionTokenCheck* tokens = nullptr; // set: the signed-in state is read through it
  bool capturing = false;
  bool meetingOperation = false;
  bool recorderRecording = false;
  bool transcripts = true; // a speech model is installed
  bool takesFail = false;  // new takes fail and wait for retry
  std::vector<std::shared_ptr<RecordingTake>> takes;
  std::unique_ptr<HotkeyGestures> gestures;

  static std::filesystem::path freshFile() {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("orv-hotkeys-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir / "settings.json";
  }

  World() : file(freshFile()), settings(file) {
    settings.set("globalHotkeyEnabled", true);
    center.addObserver("", [this](const Notification& n) { trace.push_back("post:" + n.name); });
    Log::setSink([this](const std::string& line) { trace.push_back(line); });
    gestures = std::make_unique<HotkeyGestures>(HotkeyGestures::Environment{
        clock, clock, settings, center, [this] { return tokens ? tokens->hasToken() : signedIn; },
        [this] { return capturing; }, [this] { return meetingOperation; },
        [this] { return recorderRecording; },
        [this] {
          trace.push_back("new");
          auto take = std::make_shared<RecordingTake>(trace);
          take->finishing = takesFail;
          takes.push_back(take);
          return take;
        },
        [this](DictationGate g) { trace.push_back(std::string("notice:") + dictationGateName(g)); },
        [this] { trace.push_back("verifyEmail"); },
        [this](double s) {
          char buf[32];
          std::snprintf(buf, sizeof buf, "note(%.2f)", s);
          trace.push_back(buf);
        },
        [this] { return transcripts; },
        [this] {
          return tokens ? tokens->answer() == SessionTokenCheck::Answer::none : !signedIn;
        }});
  }
  ~World() {
    Log::setSink({});
    std::filesystem::remove_all(file.parent_path());
  }

  // One step of a timeline: "+0.12" waits; "F:fn|cmd" a flags change (empty after the colon:
  // all released); "K:space", "K:m", a key-down with the current flags ("*" marks a repeat);
  // "end" ends the take as its controller would. The work a step posts runs after it, unless
  // the next step is "&": then that step comes first, as keys handed over together do.
  void run(const std::string& script) {
    std::istringstream in(script);
    std::vector<std::string> steps;
    for (std::string step; in >> step;)
      steps.push_back(step);
    uint64_t flags = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string& step = steps[i];
      if (step == "&")
        continue;
      if (step[0] == '+') {
        clock.advanceSeconds(std::stod(step.substr(1)));
      } else if (step.rfind("F:", 0) == 0) {
        flags = parseFlags(step.substr(2));
        gestures->handleFlagsChanged({flags, 0, false});
      } else if (step.rfind("K:", 0) == 0) {
        std::string key = step.substr(2);
        bool repeat = key.back() == '*';
        if (repeat)
          key.pop_back();
        uint16_t code = key == "space" ? KeyCode::space : key == "m" ? KeyCode::m : 0;
        gestures->handleKeyDown({flags, code, repeat}, false);
      } else if (step == "end") {
        auto take = gestures->floatingPanelController();
        if (take && take->onDismiss)
          take->onDismiss();
      }
      if (i + 1 == steps.size() || steps[i + 1] != "&")
        clock.runPending();
    }
  }

  static uint64_t parseFlags(const std::string& names) {
    uint64_t flags = 0;
    std::istringstream in(names);
    std::string name;
    while (std::getline(in, name, '|')) {
      if (name == "fn")
        flags |= ModifierFlag::fn;
      else if (name == "cmd")
        flags |= ModifierFlag::command;
      else if (name == "shift")
        flags |= ModifierFlag::shift;
      else if (name == "ctrl")
        flags |= ModifierFlag::control;
      else if (name == "opt")
        flags |= ModifierFlag::option;
    }
    return flags;
  }
};

const std::string quickLog = "[Hotkey] Fn held \u2014 quick dictation";
const std::string panelLog = "[Hotkey] Double-tap Fn \u2014 showing floating panel";
const std::string matchedLog = "[Hotkey] Cmd+Fn \u2014 dictation matched to the frontmost app";
const std::string reviewLog = "[Hotkey] Alt+Fn \u2014 the take is held for review";
const std::string closedLog = "[Hotkey] Take closed";
const std::string givesWayLog = "[Hotkey] A new take ends the last one's card";
const std::string waitsLog = "[Hotkey] A new take waits: the last one failed and waits for retry";

struct TimelineCase {
  const char* name;
  std::function<void(World&)> setup;
  const char* script;
  Trace expected;
};

TEST(HotkeyGestures, Timelines) {
  auto none = [](World&) {};
  const std::vector<TimelineCase> cases = {
      {"hold 0.12 s starts a quick take, release pastes",
       none,
       "F:fn +0.12 +0.38 F:",
       {quickLog, "new", "show(quick)", "note(0.38)", "stop(paste)"}},
      {"a tap under 0.12 s starts nothing", none, "F:fn +0.11 F: +1", {}},
      {"releases 0.39 s apart open the hands-free panel",
       none,
       "F:fn +0.05 F: +0.3 F:fn +0.09 F:",
       {panelLog, "new", "show(standard)"}},
      {"releases 0.41 s apart do not", none, "F:fn +0.05 F: +0.3 F:fn +0.11 F:", {}},
      {"Space while held opens the panel once; the release is consumed",
       none,
       "F:fn +0.05 K:space +0.03 K:space* +0.2 F: +1",
       {panelLog, "new", "show(standard)"}},
      {"Fn+Space latches a quick take; the next tap stops it",
       none,
       "F:fn +0.2 K:space K:space* +0.3 F: +1 F:fn +0.05 F:",
       {quickLog, "new", "show(quick)", "[Hotkey] Fn+Space during hold, latched hands-free",
        "latch", "stop(paste)"}},
      {"Command then Fn starts a matched take; its release is consumed",
       none,
       "F:cmd +0.1 F:cmd|fn +0.3 F:cmd +0.1 F: +1 F:fn +0.05 F:",
       {matchedLog, "new", "matched", "stop(paste)"}},
      {"Command+Fn again finishes a matched take with paste",
       none,
       "F:cmd F:cmd|fn +0.1 F:cmd F: +2 F:cmd F:cmd|fn +0.1 F:cmd F: +1",
       {matchedLog, "new", "matched", "stop(paste)"}},
      {"Command+Fn again, Fn let go after Command: the take still ends",
       none,
       "F:cmd F:cmd|fn +0.1 F:cmd F: +2 F:cmd F:cmd|fn +0.1 F:fn F: +1",
       {matchedLog, "new", "matched", "stop(paste)"}},
      {"Command+Fn ends a hands-free take too; with Option it is held for review",
       none,
       "F:fn +0.05 F: +0.2 F:fn +0.05 F: +2 F:cmd F:cmd|fn|opt +0.1 F:cmd|opt F: +1",
       {panelLog, "new", "show(standard)", reviewLog, "stop(hold)"}},
      {"Command+Fn while a text is held for review delivers it",
       none,
       "F:fn +0.05 F: +0.2 F:fn +0.05 F: +2 F:fn +0.05 F:opt F: +1 F:cmd F:cmd|fn +0.1 F:cmd F:",
       {panelLog, "new", "show(standard)", reviewLog, "stop(hold)", "confirm"}},
      {"after Command+Fn finished a take, the next one starts afresh",
       none,
       "F:cmd F:cmd|fn +0.1 F:cmd F: +2 F:cmd F:cmd|fn +0.1 F:cmd F: end +1 F:cmd F:cmd|fn +0.1 "
       "F:cmd F:",
       {matchedLog, "new", "matched", "stop(paste)", closedLog, matchedLog, "new", "matched"}},
      {"Fn then Command is no Command+Fn: the hold still fires",
       none,
       "F:fn +0.05 F:fn|cmd +0.1 F:fn +0.2 F:",
       {quickLog, "new", "show(quick)", "note(0.23)", "stop(paste)"}},
      {"Option at the release ends a hands-free take for review; a tap delivers it",
       none,
       "F:fn +0.05 F: +0.2 F:fn +0.05 F: +2 F:fn +0.05 F:opt F: +1 F:fn +0.05 F:",
       {panelLog, "new", "show(standard)", reviewLog, "stop(hold)", "confirm"}},
      {"Option at the release of a quick take still pastes",
       none,
       "F:fn +0.3 F:opt",
       {quickLog, "new", "show(quick)", "note(0.18)", "stop(paste)"}},
      {"Shift with Fn is ignored", none, "F:fn +0.05 F:fn|shift +0.2 F:shift F: +1", {}},
      {"Control with Fn is ignored", none, "F:fn +0.05 F:fn|ctrl +0.2 F:ctrl F: +1", {}},
      {"Shift after the quick take started: the take keeps running, the next tap stops it",
       none,
       "F:fn +0.2 F:fn|shift +0.1 F:shift F: +1 F:fn +0.05 F:",
       {quickLog, "new", "show(quick)", "note(1.23)", "stop(paste)"}},
      {"Fn+M during a take cancels it and starts a meeting; repeats do nothing",
       none,
       "F:fn +0.2 K:m K:m* K:m* +0.1 F: +1",
       {quickLog, "new", "show(quick)", "cancel", "dismiss", closedLog,
        "[Hotkey] Fn+M, starting meeting", "post:startMeeting"}},
      {"Fn+M while a meeting is captured stops it",
       [](World& w) { w.capturing = true; },
       "F:fn +0.05 K:m +0.1 F:",
       {"[Hotkey] Fn+M, stopping meeting", "post:stopMeeting"}},
      {"signed out: a hold does nothing",
       [](World& w) { w.signedIn = false; },
       "F:fn +1 F: +1",
       {}},
      {"signed out: a double tap asks onboarding",
       [](World& w) { w.signedIn = false; },
       "F:fn +0.05 F: +0.2 F:fn +0.05 F:",
       {"post:onboardingFnDoubleTap"}},
      {"signed out: Command+Fn shows the signed-out notice",
       [](World& w) { w.signedIn = false; },
       "F:cmd F:cmd|fn +0.1 F:cmd F:",
       {"[Hotkey] Ignoring: user not authenticated", "notice:signedOut"}},
      {"replaying onboarding: a double tap opens no panel",
       [](World& w) { w.settings.set("isReplayingOnboarding", true); },
       "F:fn +0.05 F: +0.2 F:fn +0.05 F:",
       {"post:onboardingFnDoubleTap"}},
      {"a double tap while the panel shows dismisses it",
       none,
       "F:fn +0.05 F: +0.2 F:fn +0.05 F: +1 K:space",
       {panelLog, "new", "show(standard)"}},
      {"Fn+M without a speech model starts no meeting, and the log says so",
       [](World& w) { w.transcripts = false; },
       "F:fn +0.05 K:m +0.1 F:",
       {"[Hotkey] Fn+M, but meeting recording is not available", "post:startMeeting"}},
      // The last take's card (pasted hold, style question, preview, follow-ups) is still up.
      {"a hold while the last take's card is up ends the card and starts the take",
       none,
       "F:fn +0.2 F: +0.5 F:fn +0.2 F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", givesWayLog, "giveWay",
        "dismiss", closedLog, quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)"}},
      {"a double tap while the last take's card is up starts a hands-free take",
       none,
       "F:fn +0.2 F: +0.5 F:fn +0.05 F: +0.2 F:fn +0.05 F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", givesWayLog, "giveWay",
        "dismiss", closedLog, panelLog, "new", "show(standard)"}},
      {"Command+Fn while the last take's card is up starts a matched take",
       none,
       "F:fn +0.2 F: +0.5 F:cmd F:cmd|fn +0.1 F:cmd F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", givesWayLog, "giveWay",
        "dismiss", closedLog, matchedLog, "new", "matched"}},
      {"a hold while a failed take waits for retry is told at once, starts nothing",
       [](World& w) { w.takesFail = true; },
       "F:fn +0.2 F: +0.3 F:fn +0.2 F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", waitsLog, "tellWaits"}},
      {"a double tap or Command+Fn then are told too",
       [](World& w) { w.takesFail = true; },
       "F:fn +0.2 F: +0.3 F:fn +0.05 F: +0.1 F:fn +0.05 F: +0.1 F:cmd F:cmd|fn +0.1 F:cmd F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", waitsLog, "tellWaits",
        waitsLog, "tellWaits", waitsLog, "tellWaits", waitsLog, "tellWaits"}},
      // A busy main thread hands the release and the next press over together: the press is
      // weighed after the stop the release asked for, so it starts its take.
      {"a hold handed over with the last take's release starts its take",
       none,
       "F:fn +0.2 F: & F:fn +0.2 F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", givesWayLog, "giveWay",
        "dismiss", closedLog, quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)"}},
      {"so does a hold handed over with the tap that ends a hands-free take",
       none,
       "F:fn +0.05 F: +0.2 F:fn +0.05 F: +2 F:fn +0.05 F: & F:fn +0.2 F:",
       {panelLog, "new", "show(standard)", "stop(paste)", givesWayLog, "giveWay", "dismiss",
        closedLog, quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)"}},
      {"and Command+Fn handed over with the release",
       none,
       "F:fn +0.2 F: & F:cmd & F:cmd|fn +0.1 F:cmd F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", givesWayLog, "giveWay",
        "dismiss", closedLog, matchedLog, "new", "matched"}},
      {"a failed take still holds back a hold handed over with its release",
       [](World& w) { w.takesFail = true; },
       "F:fn +0.2 F: & F:fn +0.2 F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", waitsLog, "tellWaits"}},
      {"after the take ends, a hold starts a new one",
       none,
       "F:fn +0.2 F: end +1 F:fn +0.2 F:",
       {quickLog, "new", "show(quick)", "note(0.08)", "stop(paste)", closedLog, quickLog, "new",
        "show(quick)", "note(0.08)", "stop(paste)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    c.setup(world);
    world.run(c.script);
    EXPECT_EQ(world.trace, c.expected);
  }
}

// Each row fails its own check and every later one, so the answer shows the order.
TEST(HotkeyGestures, GateInOrder) {
  struct Row {
    const char* name;
    DictationGate answer;
    Trace trace;
  };
  const std::vector<Row> rows = {
      {"meeting captured", DictationGate::busy, {}},
      {"meeting operation", DictationGate::busy, {}},
      {"hot key disabled",
       DictationGate::hotkeyDisabled,
       {"[Hotkey] Ignoring: globalHotkeyEnabled is false"}},
      {"main window records",
       DictationGate::busy,
       {"[Hotkey] Ignoring: main window already recording"}},
      {"signed out",
       DictationGate::signedOut,
       {"[Hotkey] Ignoring: user not authenticated", "notice:signedOut"}},
      {"setup unfinished",
       DictationGate::setupIncomplete,
       {"[Hotkey] Ignoring: onboarding not finished", "notice:setupIncomplete"}},
      {"e-mail deadline passed",
       DictationGate::emailUnverified,
       {"[Hotkey] Ignoring: email verification window has run out", "verifyEmail"}},
      {"allowed", DictationGate::allowed, {matchedLog, "new", "matched"}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    World w;
    auto failing = [&](size_t check) { return check >= i; };
    w.capturing = failing(0);
    w.meetingOperation = failing(1);
    if (failing(2))
      w.settings.remove("globalHotkeyEnabled");
    w.recorderRecording = failing(3);
    w.signedIn = !failing(4);
    if (failing(5))
      w.settings.set("currentUserOnboardingComplete", false);
    if (failing(6)) {
      w.settings.set("currentUserEmailVerified", false);
      double now = std::chrono::duration<double>(w.clock.wallNow().time_since_epoch()).count();
      w.settings.set("currentUserVerificationDeadline", now);
    }
    EXPECT_EQ(w.gestures->dictationGate(), rows[i].answer);
    w.trace.clear();
    w.gestures->startMatchedDictation();
    EXPECT_EQ(w.trace, rows[i].trace);
  }
}

// The set-up's notice is said over a finished take's card too: a hold there must not fall
// silent.
TEST(HotkeyGestures, TheSetUpNoticeShowsOverAFinishedTakesCard) {
  World w;
  w.run("F:fn +0.2 F:");
  ASSERT_NE(w.gestures->floatingPanelController(), nullptr); // its card is still up
  w.settings.set("currentUserOnboardingComplete", false);
  w.trace.clear();
  w.run("+0.5 F:fn +0.2 F:");
  EXPECT_EQ(w.trace,
            (Trace{"[Hotkey] Ignoring: onboarding not finished", "notice:setupIncomplete"}));
}

TEST(HotkeyGestures, GateEdges) {
  World w;
  // Stored false counts as off, like absent.
  w.settings.set("globalHotkeyEnabled", false);
  EXPECT_EQ(w.gestures->dictationGate(), DictationGate::hotkeyDisabled);
  w.settings.set("globalHotkeyEnabled", true);
  // A deadline still ahead, or verified, lets the take through.
  double now = std::chrono::duration<double>(w.clock.wallNow().time_since_epoch()).count();
  w.settings.set("currentUserEmailVerified", false);
  w.settings.set("currentUserVerificationDeadline", now + 60);
  EXPECT_EQ(w.gestures->dictationGate(), DictationGate::allowed);
  w.settings.set("currentUserVerificationDeadline", now - 60);
  w.settings.set("currentUserEmailVerified", true);
  EXPECT_EQ(w.gestures->dictationGate(), DictationGate::allowed);
  // The take's own recording is not the main window's.
  w.run("F:fn +0.2");
  ASSERT_TRUE(w.gestures->floatingPanelController());
  w.recorderRecording = true;
  EXPECT_EQ(w.gestures->dictationGate(), DictationGate::allowed);
}

// A quit finishes the take it finds: the key still held at its end, or pressed again while the
// quit waits, starts no new take that the quit would cut short.
TEST(HotkeyGestures, NoTakeStartsOnceTheQuitBegan) {
  World w;
  w.run("F:fn +0.2");
  ASSERT_EQ(w.takes.size(), 1u);
  w.gestures->quitBegun();
  w.trace.clear();
  w.run("F: +0.1 F:fn +0.3 F: +0.1 F:fn +0.1 F: +0.1 F:fn +0.1 F: +0.5");
  EXPECT_EQ(w.takes.size(), 1u);
  EXPECT_EQ(w.gestures->dictationGate(), DictationGate::busy);
  EXPECT_NE(std::find(w.trace.begin(), w.trace.end(), "[Hotkey] Ignoring: Orvindle is quitting"),
            w.trace.end());
}

// The meeting chord ends a take whose capture stops a moment later (it is kept for its undo):
// the meeting, which needs the microphone, is asked for once the capture has stopped, or after
// its bound, when the hand-off says the dictation is still busy.
TEST(HotkeyGestures, TheMeetingChordStartsTheMeetingOnceTheTakesCaptureStopped) {
  const auto posts = [](const World& w) {
    return std::count(w.trace.begin(), w.trace.end(), std::string("post:startMeeting"));
  };
  for (const bool stops : {true, false}) {
    SCOPED_TRACE(stops ? "the capture stops" : "the capture never stops");
    World w;
    w.run("F:fn +0.2");
    w.recorderRecording = true;
    w.run("K:m +0.5");
    EXPECT_EQ(posts(w), 0);
    if (stops)
      w.recorderRecording = false;
    w.run(stops ? "+0.1" : "+2");
    EXPECT_EQ(posts(w), 1);
    w.run("F: +3");
    EXPECT_EQ(posts(w), 1);
  }
}

// A press the last take holds back for another reason than a failure says that reason.
TEST(HotkeyGestures, ARefusedPressSaysWhyInTheLog) {
  World w;
  w.run("F:fn +0.2 F:");
  ASSERT_EQ(w.takes.size(), 1u);
  w.takes[0]->capturing = true; // still starting its capture, say
  w.trace.clear();
  w.run("+0.5 F:fn +0.2 F:");
  EXPECT_EQ(w.trace,
            (Trace{"[Hotkey] A new take waits: the last take is still recording", "tellWaits"}));
}

// Takes in flight are bounded: a person's fastest takes stay under the bound (each press makes
// its take, the last ones finishing behind the newer ones), a press beyond it starts nothing and
// the take on screen says why, and a take let go makes room again.
TEST(HotkeyGestures, TakesInFlightAreBounded) {
  World w;
  auto press = [&w] {
    const size_t before = w.takes.size();
    if (!w.takes.empty() && w.takes.back()) { // released, its text still being made
      w.takes.back()->transcribing = true;
      w.takes.back()->held = FloatingPanelState::processing;
    }
    w.run("+0.15 F:fn +0.2 F:");
    return w.takes.size() > before;
  };
  for (size_t i = 0; i < HotkeyGestures::maxTakesInFlight; ++i)
    ASSERT_TRUE(press()) << "press " << i;
  EXPECT_EQ(w.gestures->takesInFlight(), HotkeyGestures::maxTakesInFlight);
  w.trace.clear();
  EXPECT_FALSE(press());
  EXPECT_EQ(
      w.trace,
      (Trace{"[Hotkey] A new take waits: " + std::to_string(HotkeyGestures::maxTakesInFlight) +
                 " takes are still finishing",
             "tellStillFinishing"}));
  // The oldest one's text is out: it closes and is let go, and the next press makes its take.
  w.takes[0]->onDismiss();
  w.clock.runPending();
  w.takes[0].reset();
  EXPECT_EQ(w.gestures->takesInFlight(), HotkeyGestures::maxTakesInFlight - 1);
  EXPECT_TRUE(press());
}

// The take that gave way closes after its fade, while the new one records.
TEST(HotkeyGestures, ATakeThatGaveWayLeavesTheNewOneAlone) {
  World w;
  w.run("F:fn +0.2 F: +0.5");
  ASSERT_EQ(w.takes.size(), 1u);
  w.takes[0]->closesLater = true;
  w.run("F:fn +0.2");
  ASSERT_EQ(w.takes.size(), 2u);
  ASSERT_EQ(w.gestures->floatingPanelController(), w.takes[1]);
  w.takes[0]->onRecordingStopped();
  w.takes[0]->onDismiss();
  EXPECT_EQ(w.gestures->floatingPanelController(), w.takes[1]);
  EXPECT_TRUE(w.gestures->panelIsRecording());
  EXPECT_TRUE(w.gestures->quickModeActive());
  w.trace.clear();
  w.run("F: +1");
  EXPECT_EQ(w.trace, (Trace{"note(0.08)", "stop(paste)"}));
}

TEST(HotkeyGestures, CallbacksOutliveNothing) {
  World w;
  w.run("F:fn +0.2");
  auto take = w.gestures->floatingPanelController();
  ASSERT_TRUE(take);
  w.run("F:");
  w.gestures.reset();
  take->onDismiss(); // the owner is gone: nothing happens
  w.clock.advanceSeconds(1);
  w.clock.runPending();
}

TEST(SessionTokenCheck, NeverWaitsPastItsBound) {
  std::mutex gate;
  gate.lock();
  std::atomic<int> reads{0};
  SessionTokenCheck check(
      [&] {
        ++reads;
        std::lock_guard hold(gate); // a secret store that hangs until released
        return SessionTokenCheck::Answer::stored;
      },
      seconds(0.02));
  EXPECT_FALSE(check.hasToken()); // no answer yet: signed out
  EXPECT_FALSE(check.hasToken()); // the same read is still running; no second one starts
  EXPECT_EQ(reads.load(), 1);
  gate.unlock();
  for (int i = 0; i < 500 && !check.hasToken(); ++i)
    std::this_thread::yield();
  EXPECT_TRUE(check.hasToken());
}

// A keyring the test holds up; the reads keep it alive, as they may outlive the test.
struct StalledKeyring {
  std::mutex gate;
  std::atomic<int> reads{0};
  static SessionTokenCheck::Reader reader(const std::shared_ptr<StalledKeyring>& k) {
    return [k] {
      ++k->reads;
      std::lock_guard hold(k->gate);
      return SessionTokenCheck::Answer::stored;
    };
  }
  static void waitForAnswer(SessionTokenCheck& check) {
    while (check.answer() == SessionTokenCheck::Answer::late)
      std::this_thread::yield();
  }
};

// The first press after launch, with a keyring that has not answered yet: the hold still starts
// its take, weighed once the answer is in.
TEST(SessionTokenCheck, AKeyringThatAnswersLateDoesNotEatThePress) {
  auto keyring = std::make_shared<StalledKeyring>();
  keyring->gate.lock();
  SessionTokenCheck check(StalledKeyring::reader(keyring), seconds(0.02));
  World w;
  w.tokens = &check;
  w.run("F:fn");
  EXPECT_TRUE(w.gestures->holdPending()) << "a late answer is no answer: the hold is armed";
  keyring->gate.unlock();
  StalledKeyring::waitForAnswer(check);
  w.run("+0.12");
  EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), quickLog), 1);
  w.run("+1.0 F:");
  EXPECT_EQ(w.takes.size(), 1u);
}

TEST(SessionTokenCheck, APrefetchedAnswerServesAReadThatIsLate) {
  auto keyring = std::make_shared<StalledKeyring>();
  SessionTokenCheck check(StalledKeyring::reader(keyring), seconds(0.02));
  check.prefetch();
  StalledKeyring::waitForAnswer(check);
  keyring->gate.lock(); // the keyring stalls from now on
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::late);
  EXPECT_TRUE(check.hasToken()) << "the last answer seen stands in for a late one";
  keyring->gate.unlock();
  EXPECT_GE(keyring->reads.load(), 2);
}

// Signed in or out in this run while the keyring is slow: the press weighs that, not the
// answer of a read that began before it (or has not answered yet).
TEST(SessionTokenCheck, TheApplicationsOwnWriteCountsOverAnEarlierRead) {
  struct Keyring {
    std::mutex gate;
    std::atomic<bool> stored{false};
    std::atomic<uint64_t> writes{0};
  };
  auto keyring = std::make_shared<Keyring>();
  SessionTokenCheck check(
      [keyring] {
        const bool stored = keyring->stored; // what the store held as the read began
        std::lock_guard hold(keyring->gate);
        return stored ? SessionTokenCheck::Answer::stored : SessionTokenCheck::Answer::none;
      },
      seconds(0.02),
      [keyring] {
        return KeychainManager::TokenWrite{keyring->writes.load(), keyring->stored};
      });
  StalledKeyring::waitForAnswer(check);
  ASSERT_FALSE(check.hasToken());
  auto write = [&](bool stored) {
    keyring->stored = stored;
    ++keyring->writes;
  };

  keyring->gate.lock();
  check.prefetch(); // begins before the sign-in
  write(true);
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::late);
  EXPECT_TRUE(check.hasToken()) << "signed in meanwhile";
  keyring->gate.unlock();
  while (check.hasToken() && check.answer() == SessionTokenCheck::Answer::late)
    std::this_thread::yield();
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::stored)
      << "the earlier read's \"none\" is not the answer";

  keyring->gate.lock();
  write(false); // signed out, the keyring slow
  EXPECT_FALSE(check.hasToken());
  keyring->gate.unlock();
  StalledKeyring::waitForAnswer(check);
  EXPECT_FALSE(check.hasToken());
}

TEST(SessionTokenCheck, AnswersAQuickStoreAtOnce) {
  bool stored = true;
  SessionTokenCheck check(
      [&] { return stored ? SessionTokenCheck::Answer::stored : SessionTokenCheck::Answer::none; },
      seconds(5));
  EXPECT_TRUE(check.hasToken());
  stored = false;
  EXPECT_FALSE(check.hasToken());
}

// The keyring locks after a signed-in start: a read that cannot tell is no sign-out, so the
// press makes its take; never read yet, or signed out in this run, it is no sign-in either.
TEST(SessionTokenCheck, ALockedKeyringIsNoSignOut) {
  std::atomic<SessionTokenCheck::Answer> read{SessionTokenCheck::Answer::unreadable};
  std::atomic<uint64_t> writes{0};
  SessionTokenCheck check([&] { return read.load(); }, seconds(5),
                          [&] {
                            return KeychainManager::TokenWrite{writes.load(), false};
                          });
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::unreadable);
  EXPECT_FALSE(check.hasToken()) << "no sure answer yet";

  read = SessionTokenCheck::Answer::stored;
  EXPECT_TRUE(check.hasToken());
  read = SessionTokenCheck::Answer::unreadable; // locked
  World w;
  w.tokens = &check;
  w.run("F:fn +0.12 +1.0 F:");
  EXPECT_EQ(w.takes.size(), 1u) << "the take of a signed-in user whose keyring locked";
  EXPECT_EQ(std::count(w.trace.begin(), w.trace.end(), "notice:signedOut"), 0);

  ++writes; // signed out while locked: the keyring keeps its copy, the run is signed out
  EXPECT_FALSE(check.hasToken());
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::unreadable);
  EXPECT_FALSE(check.hasToken());
}

// Started while the keyring was locked, the session restored once it opened, locked again before
// any press: no read ever said "stored", and the application's own session stands for it.
TEST(SessionTokenCheck, ASessionRestoredAfterALockedStartStandsForALockedRead) {
  bool signedIn = false;
  SessionTokenCheck check([] { return SessionTokenCheck::Answer::unreadable; }, seconds(5), {},
                          [&] { return signedIn; });
  EXPECT_FALSE(check.hasToken()) << "locked from the start, nobody signed in";
  signedIn = true;
  EXPECT_TRUE(check.hasToken());
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::unreadable) << "still no sign-out";
}

} // namespace
} // namespace orv

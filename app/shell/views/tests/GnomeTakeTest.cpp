// Spoken takes through the real application on a headless GNOME Shell 43 set up as the README
// says: the custom shortcut made with the README's gsettings lines runs `orvindle-key
// hands-free`, gsd-media-keys runs it at each press (and at each repeat while the keys are
// held), the take goes onto XWayland's CLIPBOARD and Ctrl+V is pressed through the desktop
// portal's RemoteDesktop session, into a native Wayland Qt field, once the user allowed it in
// GNOME's own dialog (answered through the accessibility tree, as a screen-reader user would).
// The microphone is a private sound server playing espeak-ng speech (the basic recogniser
// writes it).
#include "app/shell/views/tests/BackendNoteTexts.h"
#include "app/shell/views/tests/ReturningUserFiles.h"
#include "app/shell/views/tests/SignedUpBackend.h"
#include "app/shell/views/tests/SpokenMicrophone.h"
#include "app/testkit/HeadlessGnome.h"
#include "app/testkit/ReadmeLines.h"
#include "app/testkit/SessionFiles.h"
#include "base/tests/BuildFolder.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace orv;
using namespace std::chrono_literals;
using orv::testing::HeadlessGnome;

namespace {

constexpr int gnomeCtrl = 29, gnomeAlt = 56, gnomeD = 32, gnomeK = 37;
constexpr const char* markerBinding =
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/orv-test-marker/";

class GnomeTakeTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const std::string why = HeadlessGnome::unavailableReason(); !why.empty())
      GTEST_SKIP() << why;
    std::string error;
    gnome_ = HeadlessGnome::start({}, &error);
    ASSERT_TRUE(gnome_) << error;
    // The backend on the session's own 127.0.0.1.
    ASSERT_TRUE(gnome_->joinNetwork());
    ASSERT_NO_FATAL_FAILURE(backend_.start(folder_.path()));

    // `orvindle` and `orvindle-key` on the PATH GNOME runs custom shortcuts with, as the README
    // has them linked.
    const fs::path bin = folder_.path() / "bin";
    fs::create_directories(bin);
    for (const char* program : {"orvindle", "orvindle-key"})
      fs::create_symlink(orv::testing::buildFolder() / "app" / "orvindle" / program, bin / program);
    const char* path = std::getenv("PATH");
    path_ = bin.string() + ":" + (path ? path : "/usr/bin:/bin");
    const auto lines = orv::testing::readmeLines("gsettings set ");
    ASSERT_GE(lines.size(), 4u) << "the README's custom shortcut";
    for (const std::string& line : lines) {
      std::string out;
      ASSERT_EQ(gnome_->run(line, &out), 0) << line << "\n" << out;
    }
    // The test's own shortcut beside Orvindle's (Ctrl+Alt+K), which notes each press in a file.
    const std::string keys = "org.gnome.settings-daemon.plugins.media-keys";
    const std::string marker = "gsettings set " + keys + ".custom-keybinding:" + markerBinding;
    marker_ = folder_.path() / "marker";
    for (const std::string& line :
         {"gsettings set " + keys + " custom-keybindings \"['" +
              "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/orvindle/', '" +
              markerBinding + "']\"",
          marker + " name 'Marker'", marker + " binding '<Control><Alt>k'",
          marker + " command \"sh -c 'echo >> " + marker_.string() + "'\""}) {
      std::string out;
      ASSERT_EQ(gnome_->run(line, &out), 0) << line << "\n" << out;
    }
    mediaKeys_ = gnome_->startMediaKeys({{"PATH", path_}});
    ASSERT_TRUE(mediaKeys_->running()) << gnome_->lastError();

    // Signed in with the onboarding done.
    ASSERT_NO_FATAL_FAILURE(orv::testing::writeReturningUserFiles(gnome_->home(), backend_.token));
    ASSERT_NO_FATAL_FAILURE(microphone_.start(folder_.path()));
    speaker_ = gnome_->spawn(microphone_.speaker);
  }

  std::unique_ptr<HeadlessGnome::Program> startApp() {
    const std::string binary = (orv::testing::buildFolder() / "app/orvindle/orvindle").string();
    auto app = gnome_->spawn({binary}, {{"PULSE_SERVER", microphone_.pulse->address()},
                                        {"ORVINDLE_BACKEND_URL", backend_.url()},
                                        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
                                        {"PATH", path_}});
    EXPECT_TRUE(app->readUntil("the keys come through its custom shortcut", 120s)) << app->output;
    // Its instance socket takes keys once a release of a chord that is not down (which changes
    // nothing) is handed over.
    const std::string command = (fs::path(path_.substr(0, path_.find(':'))) / "orvindle").string();
    bool handed = false;
    for (auto until = std::chrono::steady_clock::now() + 120s;
         !handed && app->running() && std::chrono::steady_clock::now() < until;) {
      handed = gnome_->run("'" + command + "' --key release undo") == 0;
      if (!handed)
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(handed) << app->output;
    EXPECT_FALSE(recording()) << "nothing records before the first take";
    return app;
  }

  // The application started, and a Qt field titled `title` holding `text` in front of it out
  // of the overview.
  void startWithField(const std::string& title, std::unique_ptr<HeadlessGnome::Program>& app,
                      std::unique_ptr<HeadlessGnome::Program>& field,
                      const std::string& text = {}) {
    app = startApp();
    ASSERT_TRUE(app->running()) << app->output;
    ASSERT_TRUE(gnome_->setOverview(false));
    field = gnome_->startTextWindow(title, text);
    ASSERT_TRUE(field->running()) << field->output << gnome_->log();
  }

  bool recording() {
    std::string streams;
    return microphone_.pulse->pactl("list short source-outputs", &streams) == 0 && !streams.empty();
  }
  bool waitForRecording(bool on) {
    for (auto until = std::chrono::steady_clock::now() + 60s;
         recording() != on && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(50ms);
    return recording() == on;
  }

  // The custom shortcut, pressed as a hand presses it, held for `hold`.
  bool shortcut(std::chrono::milliseconds hold) {
    for (int code : {gnomeCtrl, gnomeAlt, gnomeD})
      if (!gnome_->pressKey(code))
        return false;
    std::this_thread::sleep_for(hold);
    for (int code : {gnomeD, gnomeAlt, gnomeCtrl})
      if (!gnome_->releaseKey(code))
        return false;
    return true;
  }

  // True once every press GNOME sent for the keys pressed so far, repeats of a held shortcut
  // among them, is handled by the application: the test's own shortcut, pressed after them,
  // has run (GNOME runs shortcuts in order), and no `orvindle-key` they started is left (each
  // ends once the application has answered its press).
  bool pressesHandled() {
    const size_t before = orv::testing::SessionFiles::readText(marker_).size();
    for (int code : {gnomeCtrl, gnomeAlt, gnomeK})
      if (!gnome_->pressKey(code))
        return false;
    for (int code : {gnomeK, gnomeAlt, gnomeCtrl})
      if (!gnome_->releaseKey(code))
        return false;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (orv::testing::SessionFiles::readText(marker_).size() <= before ||
           keyCommandsRunning() > 0) {
      if (std::chrono::steady_clock::now() > until)
        return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  // The runs of `orvindle-key` that this session's shortcuts started: the PATH of this test's
  // own says which.
  size_t keyCommandsRunning() const {
    size_t running = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
      const std::string comm = orv::testing::SessionFiles::readText(entry.path() / "comm");
      if (comm != "orvindle-key\n")
        continue;
      const std::string environment =
          orv::testing::SessionFiles::readText(entry.path() / "environ");
      if (environment.find("PATH=" + path_ + std::string(1, '\0')) != std::string::npos)
        ++running;
    }
    return running;
  }

  // Answers a question through the accessibility tree; true once it was answered.
  bool answer(const std::vector<std::string>& args) {
    std::vector<std::string> argv{
        "/usr/bin/python3", "-W", "ignore",
        (orv::testing::buildFolder() / "app/shell/views/atspi_press.py").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto press = gnome_->spawn(argv);
    const bool pressed = press->finish(170s) == 0;
    if (!pressed)
      ADD_FAILURE() << press->output;
    return pressed;
  }

  // The first take, tapped on and off over `field`, and the desktop's question answered.
  void firstTake(HeadlessGnome::Program& app, HeadlessGnome::Program& field) {
    const size_t from = app.output.size();
    const size_t typed = field.output.size();
    ASSERT_TRUE(shortcut(80ms));
    ASSERT_TRUE(waitForRecording(true)) << app.output << gnome_->log();
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(shortcut(80ms));
    ASSERT_TRUE(answer({"orvindle", "", "Continue"}))
        << (app.readUntil("\x01", 2s), app.output) << gnome_->log();
    ASSERT_TRUE(answer({"xdg-desktop-portal-gnome", "Remote desktop", "--toggle",
                        "Allow remote interaction", "Share"}))
        << app.output.substr(from);
    // Ctrl+V, or Shift+Insert when the focus is still on its way back from the desktop's
    // dialog and GNOME names no window yet (a loaded machine): either pastes into the field.
    ASSERT_TRUE(app.readUntil(" to the focused app", 240s, from)) << app.output << gnome_->log();
    ASSERT_TRUE(field.readUntil("text: ", 30s, typed)) << field.output;
  }

  // The takes' texts the backend holds once it holds `count` notes, or after a minute.
  std::vector<std::string> notesSaid(size_t count) {
    std::vector<std::string> said;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         (said = orv::testing::backendNoteTexts(folder_.path() / "db.sqlite3")).size() < count &&
         std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(200ms);
    return said;
  }

  // The text a field window printed last after `from`.
  static std::string lastText(const std::string& output, size_t from) {
    const size_t line = output.rfind("text: ");
    if (line == std::string::npos || line < from)
      return {};
    return output.substr(line + 6, output.find('\n', line) - line - 6);
  }

  struct Step {
    std::chrono::milliseconds speak, then; // spoken for, then the pause before the next press
  };
  // After the first take into `field`, takes tapped on and off as `steps` say: each start press
  // starts a take, each end press ends one, no microphone is left open, and the field ends up
  // with every take's text whole, once, in the order said.
  // `firstInField`: the first take went into this field too (else into another window).
  void takesInARow(HeadlessGnome::Program& app, HeadlessGnome::Program& field,
                   const std::vector<Step>& steps, const std::string& before = {},
                   bool firstInField = true) {
    const size_t from = app.output.size();
    ASSERT_NO_FATAL_FAILURE(tapTakes(app, steps));
    ASSERT_NO_FATAL_FAILURE(checkInField(app, field, steps, from, before, firstInField));
  }
  // Each start press of `steps` starts a take, each end press ends one.
  void tapTakes(HeadlessGnome::Program& app, const std::vector<Step>& steps) {
    const size_t from = app.output.size();
    const std::string started = "showing floating panel";
    for (const Step& step : steps) {
      const size_t before = app.logged(started, from);
      ASSERT_TRUE(shortcut(80ms));
      for (auto until = std::chrono::steady_clock::now() + 30s;
           app.logged(started, from) == before && std::chrono::steady_clock::now() < until;)
        app.readUntil(started, 200ms, app.output.size());
      ASSERT_GT(app.logged(started, from), before)
          << "the press started no take: " << app.output.substr(from);
      ASSERT_TRUE(waitForRecording(true)) << app.output.substr(from);
      std::this_thread::sleep_for(step.speak);
      ASSERT_TRUE(shortcut(80ms));
      std::this_thread::sleep_for(step.then);
    }
  }
  // After takes made since `from`: their pastes went, no microphone is left open, and the field
  // holds every take's text whole, once, in order (after `before`, what it held at its start).
  void checkInField(HeadlessGnome::Program& app, HeadlessGnome::Program& field,
                    const std::vector<Step>& steps, size_t from, const std::string& before = {},
                    bool firstInField = true) {
    // Ctrl+V, or Shift+Insert where GNOME names no window at that moment: either pastes into
    // the field. Keys pressed again for a take count once.
    auto pasted = [&] {
      return app.logged(" to the focused app", from) -
             app.logged(" again to the focused app", from);
    };
    // Bounded under the test's own time-out, so that a lost take fails with the log to read.
    for (auto until = std::chrono::steady_clock::now() + 150s;
         pasted() < steps.size() && std::chrono::steady_clock::now() < until;)
      app.readUntil(" to the focused app", 1s, app.output.size());
    ASSERT_EQ(pasted(), steps.size()) << app.output.substr(from);
    EXPECT_TRUE(waitForRecording(false)) << "a take was left open: " << app.output.substr(from);
    // No tap was taken for a repeat of held keys.
    EXPECT_EQ(app.logged("its take is let go", from), 0u) << app.output.substr(from);
    const std::vector<std::string> said = notesSaid(steps.size() + 1);
    ASSERT_EQ(said.size(), steps.size() + 1);
    std::string expected = before;
    for (size_t i = firstInField ? 0 : 1; i < said.size(); ++i)
      expected += (expected.empty() ? "" : " ") + said[i];
    field.readUntil("\x01", 2s);
    EXPECT_EQ(lastText(field.output, 0), expected) << app.output.substr(from);
  }

  test::TempFolder folder_;
  std::unique_ptr<HeadlessGnome> gnome_;
  orv::testing::SignedUpBackend backend_;
  std::string path_;
  fs::path marker_; // a line for each press of the test's own shortcut
  std::unique_ptr<HeadlessGnome::Program> mediaKeys_;
  orv::testing::SpokenMicrophone microphone_;
  std::unique_ptr<HeadlessGnome::Program> speaker_;
};

TEST_F(GnomeTakeTest, TappedAndHeldTakesArePastedIntoNativeQtAndGtkFields) {
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt field", app, qt));
  // Settings > Keyboard's way: the custom shortcut, with no portal asked for shortcuts.
  EXPECT_EQ(app->output.find("refused Orvindle's shortcuts"), std::string::npos) << app->output;

  // Tapped: a press starts a hands-free take, the next ends it.
  size_t from = app->output.size();
  size_t typed = qt->output.size();
  // Orvindle says what the desktop's question is for, then GNOME asks.
  ASSERT_NO_FATAL_FAILURE(firstTake(*app, *qt));
  const std::string first = lastText(qt->output, typed);
  EXPECT_GE(std::count(first.begin(), first.end(), ' '), 2) << "the sentence arrived: " << first;
  const size_t qtDone = qt->output.size();

  // Held as a user holds it, over a GTK application: GNOME repeats the shortcut, which is one
  // press; the take goes on after the keys are let go until the next press, and is pasted once
  // that press's keys are up, without a second question.
  // Once the first take's pill has gone, as a user sees it go.
  ASSERT_TRUE(app->readUntil("Take closed", 60s, from)) << app->output.substr(from);
  ASSERT_TRUE(waitForRecording(false));
  auto gtk = gnome_->startGtkTextWindow("GNOME GTK field");
  ASSERT_TRUE(gtk->running()) << gtk->output << gnome_->log();
  ASSERT_TRUE(gtk->readUntil("key", 1s)) << "keys reach the GTK field: " << gtk->output;
  from = app->output.size();
  typed = gtk->output.size();
  ASSERT_TRUE(shortcut(1500ms)); // about 30 repeats
  ASSERT_TRUE(waitForRecording(true))
      << (app->readUntil("\x01", 2s), app->output.substr(from)) << gnome_->log();
  ASSERT_TRUE(pressesHandled()) << gnome_->log();
  EXPECT_TRUE(recording()) << "the repeats did not end the take: "
                           << (app->readUntil("\x01", 2s), app->output.substr(from));
  EXPECT_EQ(app->output.find("Audio captured", from), std::string::npos)
      << app->output.substr(from);
  ASSERT_TRUE(shortcut(600ms)); // held past the repeat delay: its repeats end nothing either
  // The basic recogniser can take minutes for a few seconds of speech on two loaded cores; the
  // application's own bound for it is five minutes.
  ASSERT_TRUE(app->readUntil("Posted Ctrl+V to the focused app", 240s, from))
      << app->output << gnome_->log();
  ASSERT_TRUE(gtk->readUntil("text: ", 30s, typed)) << gtk->output << app->output.substr(from);
  // The held end press's first repeat may have started a take: its next repeats let it go.
  EXPECT_TRUE(waitForRecording(false)) << app->output.substr(from);
  // GTK may show the text in more than one change; the last is the field's.
  gtk->readUntil("\x01", 1s);
  const std::string held = lastText(gtk->output, typed);
  EXPECT_GE(std::count(held.begin(), held.end(), ' '), 3) << "the sentence arrived: " << held;
  EXPECT_EQ(app->output.find("Orvindle will ask the desktop", from), std::string::npos);
  qt->readUntil("\x01", 100ms);
  EXPECT_EQ(qt->output.find("text: ", qtDone), std::string::npos)
      << "the Qt field got nothing more: " << qt->output;
  app->stop();
}

// Takes one after another as a person makes them with a shortcut that reports presses only: a
// long take ended and the next started a second later, while the long one is still being
// transcribed, then one ended and the next started 0.15 s later (before GNOME's first repeat of
// a held shortcut could come, about its repeat delay after the press).
TEST_F(GnomeTakeTest, TakesInARowArePastedWholeAndInOrder) {
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt takes in a row", app, qt));
  ASSERT_NO_FATAL_FAILURE(firstTake(*app, *qt));
  std::vector<Step> steps{{21s, 1s}, {2s, 150ms}, {2s, 0ms}};
  // ORV_TAKES_IN_A_ROW_GAPS ("150 150 ..."), for a longer run by hand: that many takes of 2 s,
  // each next one pressed that many milliseconds after the end press.
  if (const char* given = std::getenv("ORV_TAKES_IN_A_ROW_GAPS")) {
    steps.clear();
    std::istringstream in(given);
    for (int gap; in >> gap;)
      steps.push_back({2s, std::chrono::milliseconds(gap)});
  }
  ASSERT_NO_FATAL_FAILURE(takesInARow(*app, *qt, steps));
  app->stop();
}

// A long field takes each take's own text, once, in order. Its window prints its whole text
// after each change, which a test reads only when it waits for a line, so a field of 70,000
// characters writes more than a pipe holds at each paste: the window must go on taking keys
// meanwhile (stopped on its output, as it once was some 60 takes into a long run, it answered
// no accessibility request, so that GNOME named no window, and the pastes that waited all
// pasted the clipboard's last text once the test read again).
TEST_F(GnomeTakeTest, TakesIntoAFieldOfTensOfThousandsOfCharactersAreEachTheirOwn) {
  std::string words;
  while (words.size() < 70000)
    words += "words already in the field ";
  words += "end.";
  // The desktop's question is answered over a short field: a long one takes the focus back from
  // the desktop's dialog slowly enough, on a loaded machine, for that first paste to miss it.
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt field", app, qt));
  ASSERT_NO_FATAL_FAILURE(firstTake(*app, *qt));
  qt->stop();
  auto longField = gnome_->startTextWindow("GNOME Qt long field", words);
  ASSERT_TRUE(longField->running()) << longField->output << gnome_->log();
  ASSERT_NO_FATAL_FAILURE(
      takesInARow(*app, *longField, {{2s, 1s}, {2s, 1s}, {2s, 1s}}, words, false));
  app->stop();
}

// Pairs of takes whose second is tapped 0.3, 0.5 and 0.56 s after the first's end was let go:
// the second press's run comes 470-730 ms after the first's, where a first repeat of held keys
// could fall (0.5 s after the press, and slack for a command that starts late). Each is a press
// all the same, since no repeat follows it, and the first take's paste, which goes about then,
// is in the field too.
TEST_F(GnomeTakeTest, PairsOfTakesAtTheFirstRepeatsTimeAreBothMadeAndPasted) {
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt pairs of takes", app, qt));
  ASSERT_NO_FATAL_FAILURE(firstTake(*app, *qt));
  std::vector<Step> steps;
  for (auto gap : {300ms, 500ms, 560ms})
    for (int pair = 0; pair < 3; ++pair) {
      steps.push_back({2s, gap});
      steps.push_back({2s, 1500ms});
    }
  ASSERT_NO_FATAL_FAILURE(takesInARow(*app, *qt, steps));
  app->stop();
}

// With accessibility off, GNOME's default, the field cannot be read (and GNOME may name no
// window, so that the take goes by Shift+Insert): keys that go while the next press's Ctrl and
// Alt are held paste nothing, which nobody can see. Pairs whose second press comes 0.3, 0.5 and
// 0.56 s after the release (3 each), where it is heard before the first's paste goes and holds
// its keys, and about as that paste goes (0.6-0.66 s, as the paste waits until no repeat can
// follow): every press makes its take, a take whose text is not in the field was said to be
// perhaps not pasted, and not every take is said to be.
TEST_F(GnomeTakeTest, APasteThatMetTheNextPressWhereNoFieldIsReadIsSaid) {
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt unread field", app, qt));
  ASSERT_NO_FATAL_FAILURE(firstTake(*app, *qt)); // its question is answered through AT-SPI
  std::string out;
  ASSERT_EQ(
      gnome_->run("gsettings set org.gnome.desktop.interface toolkit-accessibility false", &out), 0)
      << out;
  const size_t from = app->output.size();
  std::vector<Step> steps;
  for (auto gap :
       {300ms, 300ms, 300ms, 500ms, 500ms, 500ms, 560ms, 560ms, 560ms, 600ms, 630ms, 660ms}) {
    steps.push_back({2s, gap});
    steps.push_back({2s, 1500ms});
  }
  ASSERT_NO_FATAL_FAILURE(tapTakes(*app, steps));
  for (auto until = std::chrono::steady_clock::now() + 150s;
       app->logged(" to the focused app", from) < steps.size() &&
       std::chrono::steady_clock::now() < until;)
    app->readUntil(" to the focused app", 1s, app->output.size());
  const std::vector<std::string> said = notesSaid(steps.size() + 1);
  ASSERT_EQ(said.size(), steps.size() + 1) << app->output.substr(from);
  qt->readUntil("\x01", 2s);
  const std::string inField = lastText(qt->output, 0);
  size_t missing = 0;
  for (size_t take = 1; take < said.size(); ++take)
    missing += inField.find(said[take]) == std::string::npos;
  const size_t told = app->logged("the take may not have been pasted", from);
  std::cout << missing << " of " << steps.size() << " texts not in the field, " << told
            << " said to be perhaps not pasted, " << app->logged("Posted Shift+Insert", from)
            << " by Shift+Insert, " << app->logged("about to go", from)
            << " held for a press heard as they were about to go\n";
  EXPECT_LE(missing, told) << inField << "\n" << app->output.substr(from);
  EXPECT_LT(told, steps.size()) << "said only of keys that met a press";
  app->stop();
}

// foot speaks no AT-SPI, so GNOME names no front application over it: the take goes onto both
// selections and Shift+Insert, which foot pastes from the primary selection; it never reads ^V.
TEST_F(GnomeTakeTest, ATerminalGnomeCannotNameGetsTheTextAndNoCtrlV) {
  if (std::system("command -v foot >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "foot is not installed";
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt field", app, qt));
  ASSERT_NO_FATAL_FAILURE(firstTake(*app, *qt)); // the desktop's question, over a Qt field
  const fs::path typed = gnome_->home() / "foot-typed.txt";
  auto foot = gnome_->spawn(
      {"foot", "sh", "-c", "stty -icanon -echo; printf ready; cat >> '" + typed.string() + "'"},
      {{"DISPLAY", ""}});
  ASSERT_TRUE(foot->running()) << foot->output;
  auto typedText = [&] {
    std::ifstream in(typed);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The new window has the keys once a full stop pressed through the desktop reaches it (a
  // loaded machine shows and focuses it late); what it typed is left out of the check below.
  bool focused = false;
  for (auto until = std::chrono::steady_clock::now() + 60s;
       !focused && std::chrono::steady_clock::now() < until;) {
    ASSERT_TRUE(gnome_->pressKey(52) && gnome_->releaseKey(52)); // KEY_DOT
    for (auto seen = std::chrono::steady_clock::now() + 500ms;
         !focused && std::chrono::steady_clock::now() < seen;) {
      std::this_thread::sleep_for(50ms);
      focused = typedText().find('.') != std::string::npos;
    }
  }
  ASSERT_TRUE(focused) << "foot never had the keys: " << gnome_->log();
  size_t marked = typedText().size();
  for (size_t was = 0; was != marked;) { // a stop still on its way lands first
    was = marked;
    std::this_thread::sleep_for(500ms);
    marked = typedText().size();
  }
  const size_t from = app->output.size();
  ASSERT_TRUE(shortcut(80ms));
  ASSERT_TRUE(waitForRecording(true)) << app->output.substr(from);
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(shortcut(80ms));
  ASSERT_TRUE(app->readUntil("Posted Shift+Insert to the focused app", 240s, from))
      << app->output.substr(from) << gnome_->log();
  std::string got;
  for (auto until = std::chrono::steady_clock::now() + 30s;
       got.empty() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(200ms);
    got = typedText().substr(marked);
  }
  EXPECT_GE(std::count(got.begin(), got.end(), ' '), 2) << "the sentence arrived: " << got;
  EXPECT_EQ(got.find('\x16'), std::string::npos) << "foot read Ctrl+V: " << got;
  foot->stop();
  app->stop();
}

TEST_F(GnomeTakeTest, ATakePressedOverTheOverviewStartsAtOnce) {
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt field", app, qt));
  // The shell itself in front, as at the start of a session and at the top-left corner.
  ASSERT_TRUE(gnome_->setOverview(true));
  size_t from = app->output.size();
  ASSERT_TRUE(shortcut(80ms));
  ASSERT_TRUE(waitForRecording(true))
      << (app->readUntil("\x01", 2s), app->output.substr(from)) << gnome_->log();
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(gnome_->setOverview(false));
  ASSERT_TRUE(gnome_->waitForKeys(*qt, 60s)) << qt->output;
  size_t typed = qt->output.size();
  ASSERT_TRUE(shortcut(80ms));
  ASSERT_TRUE(answer({"orvindle", "", "Continue"}))
      << (app->readUntil("\x01", 2s), app->output) << gnome_->log();
  ASSERT_TRUE(answer({"xdg-desktop-portal-gnome", "Remote desktop", "--toggle",
                      "Allow remote interaction", "Share"}))
      << app->output.substr(from);
  // Ctrl+V, or Shift+Insert when the focus is still on its way back from the desktop's dialog
  // and GNOME names no window yet: either pastes into the field.
  ASSERT_TRUE(app->readUntil(" to the focused app", 120s, from)) << app->output << gnome_->log();
  ASSERT_TRUE(qt->readUntil("text: ", 30s, typed)) << qt->output << app->output.substr(from);
  // No hand-over of a key timed out.
  EXPECT_EQ(gnome_->log().find("did not answer in time"), std::string::npos) << gnome_->log();
  app->stop();
}

TEST_F(GnomeTakeTest, ARefusedQuestionLeavesTheTakeOnTheClipboard) {
  std::unique_ptr<HeadlessGnome::Program> app, qt;
  ASSERT_NO_FATAL_FAILURE(startWithField("GNOME Qt field", app, qt));
  const size_t from = app->output.size();
  ASSERT_TRUE(shortcut(80ms));
  ASSERT_TRUE(waitForRecording(true)) << app->output << gnome_->log();
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(shortcut(80ms));
  ASSERT_TRUE(answer({"orvindle", "", "Continue"}))
      << (app->readUntil("\x01", 2s), app->output) << gnome_->log();
  ASSERT_TRUE(answer({"xdg-desktop-portal-gnome", "Remote desktop", "Cancel"}))
      << app->output.substr(from);
  ASSERT_TRUE(app->readUntil("Text left on clipboard", 120s, from)) << app->output.substr(from);
  // The take is on the clipboard native Wayland applications read.
  std::string pasted;
  EXPECT_EQ(gnome_->run("wl-paste --no-newline", &pasted, {{"DISPLAY", ""}}), 0) << pasted;
  EXPECT_GE(std::count(pasted.begin(), pasted.end(), ' '), 2) << pasted;
  // Nothing was pressed into the field; the take's delivery is "copied", which the pill shows.
  EXPECT_NE(app->output.find("Not pasted", from), std::string::npos) << app->output.substr(from);
  EXPECT_EQ(qt->output.find("text: "), std::string::npos) << qt->output;
  app->stop();
}

} // namespace

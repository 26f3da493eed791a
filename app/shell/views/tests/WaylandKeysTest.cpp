// The dictation key and its chords in a Wayland session, through the real application on a
// headless sway with the README's own binding lines, pressed as a hand presses them on a
// keyboard whose Ctrl, Alt and Super keys set their modifiers: sway reports each binding it runs
// on its IPC socket, where the running instance hears it. The account is signed in against a
// real backend; the microphone is a private sound server's silent source, so each take ends as
// "No speech in take" and the next may start. The windows go to XWayland.
#include "app/shell/views/tests/SignedInSway.h"
#include "app/testkit/HeadlessSway.h"
#include "app/testkit/QuitBySignal.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace orv;
using namespace std::chrono_literals;
using orv::testing::HeadlessSway;

namespace {

// Keys as a hand presses them on a keyboard: a modifier key sets its modifier once it is down
// and clears it once it is up, as a real keymap does (wtype's own keys set none).
class Hand {
public:
  Hand& down(const std::string& key) {
    args_.insert(args_.end(), {"-P", key});
    if (const char* modifier = modifierOf(key))
      args_.insert(args_.end(), {"-M", modifier});
    return *this;
  }
  Hand& up(const std::string& key) {
    args_.insert(args_.end(), {"-p", key});
    if (const char* modifier = modifierOf(key))
      args_.insert(args_.end(), {"-m", modifier});
    return *this;
  }
  Hand& wait(int ms) {
    args_.insert(args_.end(), {"-s", std::to_string(ms)});
    return *this;
  }
  // Well under the 0.12 s of a hold, however late the keyboard's program runs its steps.
  Hand& tap(const std::string& key, int heldMs = 40) { return down(key).wait(heldMs).up(key); }
  const std::vector<std::string>& args() const { return args_; }

private:
  static const char* modifierOf(const std::string& key) {
    if (key == "Control_R" || key == "Control_L")
      return "ctrl";
    if (key == "Alt_L")
      return "alt";
    if (key == "Super_L")
      return "logo";
    return nullptr;
  }
  std::vector<std::string> args_;
};

// One line to the running instance's socket, as a confused script would write it; its answer.
std::string writeToInstance(HeadlessSway& sway, const std::string& line) {
  auto writer =
      sway.spawn({"python3", "-c",
                  "import os, socket, sys\n"
                  "s = socket.socket(socket.AF_UNIX)\n"
                  "s.connect(os.path.join(os.environ['XDG_RUNTIME_DIR'],\n"
                  "                       'orvindle-instance-' + os.environ['WAYLAND_DISPLAY']))\n"
                  "s.sendall(sys.argv[1].encode() + b'\\n')\n"
                  "print(s.recv(64).decode().strip())\n",
                  line});
  writer->finish(60s);
  return writer->output;
}

class WaylandKeysTest : public orv::testing::SignedInSway {
protected:
  void SetUp() override { startSway({.spoken = false, .keyCommand = true}); }
};

TEST_F(WaylandKeysTest, TheKeyAndItsChordsThroughSwaysBindingsOverANativeWindow) {
  // The accessibility bus is on, as a desktop's setting would have it, before the window starts.
  ASSERT_EQ(sway_
                ->spawn({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                         "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"})
                ->finish(60s),
            0);
  auto window = sway_->startTextWindow("Wayland notes");
  ASSERT_TRUE(window->running()) << window->output << sway_->log();

  // The other compositors' command before the application runs: it says so and fails.
  for (auto command : {std::vector<std::string>{"orvindle-key", "press", "dictation"},
                       std::vector<std::string>{"orvindle", "--key", "press", "dictation"}}) {
    auto early = sway_->spawn(command, appEnvironment());
    EXPECT_EQ(early->finish(60s), 1) << early->output;
    EXPECT_NE(early->output.find("Orvindle is not running"), std::string::npos) << early->output;
  }
  // What sway runs, as its IPC tells every subscriber.
  auto bindings = sway_->spawn({"swaymsg", "-m", "-t", "subscribe", R"(["binding"])"});

  auto app = sway_->spawn({"orvindle"}, appEnvironment());
  ASSERT_TRUE(app->readUntil("Global hot keys on through the compositor's bindings", 120s))
      << app->output;
  ASSERT_TRUE(app->readUntil("the dictation key is Right Ctrl (Control_R)", 60s)) << app->output;
  EXPECT_NE(app->output.find("sway's nop bindings"), std::string::npos) << app->output;
  ASSERT_TRUE(app->readUntil("Listening to sway's binding events", 60s)) << app->output;
  // Its main window is an X11 window, on XWayland; then the text window gets the focus back.
  ASSERT_TRUE(sway_->waitForFocus("Orvindle (X11)", 120s)) << sway_->focusedWindow();
  ASSERT_EQ(sway_->swaymsg({"[app_id=orv-test-text-window] focus"}), 0);
  ASSERT_TRUE(sway_->waitForFocus("Wayland notes orv-test-text-window", 60s))
      << sway_->focusedWindow();

  // The front application is the native window, named from AT-SPI and sway (the probe runs
  // beside the instance and prints it).
  auto probe = sway_->spawn({"orvindle", "--tab-probe"}, appEnvironment());
  EXPECT_EQ(probe->finish(120s), 0) << probe->output;
  EXPECT_NE(probe->output.find("frontmost: orv-test-text-window [orv-test-text-window]"),
            std::string::npos)
      << probe->output;

  // A line stamped in the future (a script's, another boot's clock) neither silences the key
  // nor keeps a take from ending.
  const std::string future = " 9223372036854775807";
  EXPECT_EQ(writeToInstance(*sway_, "key release dictation" + future), "ok\n");
  size_t forged = app->output.size();
  EXPECT_EQ(writeToInstance(*sway_, "key press dictation" + future), "ok\n");
  ASSERT_TRUE(app->readUntil("Fn held", 60s, forged)) << app->output;

  struct ChordCase {
    const char* what;
    Hand hand;
    std::vector<std::string> lines; // in the log, in order
  };
  const Hand tap = Hand().tap("Control_R");
  const ChordCase cases[] = {
      // (It may end before its capture has started: only its end is sure.)
      {"a press ends the take the forged press started", tap, {"Take closed"}},
      {"a hold starts a take and its release ends it",
       Hand().tap("Control_R", 700),
       {"Fn held", "Audio captured", "No speech in take", "Take closed"}},
      {"a double press goes hands-free", Hand(tap).wait(60).tap("Control_R"), {"Double-tap Fn"}},
      {"a press ends the hands-free take", tap, {"Audio captured", "Take closed"}},
      {"Super with the key starts a take for the application in front",
       Hand().down("Super_L").wait(30).tap("Control_R").wait(30).up("Super_L"),
       {"Cmd+Fn"}},
      // The front application is a destination not seen before: the first-use style question
      // comes first, and a press closes it with the take, as on X11.
      {"a press ends it", tap, {"Take closed"}},
      {"hands-free again", Hand(tap).wait(60).tap("Control_R"), {"Double-tap Fn"}},
      {"Alt held as the key ends it holds it for review",
       Hand().down("Alt_L").wait(30).tap("Control_R").wait(30).up("Alt_L"),
       {"held for review", "Audio captured", "Take closed"}},
      // The other Ctrl with M is no chord; the key with M starts a meeting, and its release
      // after M's leaves no key held down.
      {"the key with M asks for a meeting",
       Hand()
           .down("Control_L")
           .wait(30)
           .tap("m")
           .wait(30)
           .up("Control_L")
           .wait(60)
           .down("Control_R")
           .wait(30)
           .tap("m")
           .wait(30)
           .up("Control_R"),
       {"Fn+M, but meeting recording is not available"}},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.what);
    size_t from = app->output.size();
    ASSERT_TRUE(sway_->keys(c.hand.args())) << app->output;
    for (const std::string& line : c.lines) {
      ASSERT_TRUE(app->readUntil(line, 60s, from)) << app->output;
      from = app->output.find(line, from) + line.size();
    }
  }
  const std::string sinceForged = app->output.substr(forged);
  EXPECT_EQ(sinceForged.find("Fn+M"), sinceForged.rfind("Fn+M")) << sinceForged;
  EXPECT_EQ(app->output.find("counts as arriving then"),
            app->output.rfind("counts as arriving then"))
      << app->output;
  EXPECT_NE(app->output.find("counts as arriving then"), std::string::npos) << app->output;

  // Ctrl+Alt+Z fires its binding as a hand presses it (the application takes it only while a
  // take offers undo).
  ASSERT_TRUE(sway_->keys(Hand()
                              .down("Control_L")
                              .wait(30)
                              .down("Alt_L")
                              .wait(30)
                              .tap("z")
                              .wait(30)
                              .up("Alt_L")
                              .up("Control_L")
                              .args()));
  for (const char* command : {"nop orvindle press undo", "nop orvindle release undo"})
    EXPECT_TRUE(bindings->readUntil(command, 60s)) << bindings->output;
  EXPECT_TRUE(window->running());
  // The session's end: the compositor's IPC closes in order and the application ends with
  // status 0.
  EXPECT_EQ(orv::testing::quitBySignal(*app), 0) << app->output;
  bindings->stop();
}

// Whether the output shows the meeting band's red dot at its top centre (a picture of it with
// grim, also kept in ORV_WAYLAND_PNG_DIR when that is set).
bool recordingDotShown(HeadlessSway& sway, const std::string& name) {
  const fs::path shot = sway.userFolder() / (name + ".png");
  if (sway.spawn({"grim", shot.string()})->finish(60s) != 0)
    return false;
  const QImage image(QString::fromStdString(shot.string()));
  if (const char* dir = std::getenv("ORV_WAYLAND_PNG_DIR"))
    image.save(QString::fromStdString((fs::path(dir) / (name + ".png")).string()));
  int red = 0;
  const int left = std::max(0, image.width() / 2 - 300);
  const int right = std::min(image.width(), image.width() / 2 + 300);
  for (int y = 0; y < std::min(image.height(), 32); ++y)
    for (int x = left; x < right; ++x)
      if (const QColor c = image.pixelColor(x, y);
          c.red() > 160 && c.green() < 100 && c.blue() < 100)
        ++red;
  return red >= 4;
}

// A meeting the key's chord starts shows that it records (the band at the top of the output with
// its red dot and time, as on X11) and keeps showing it, however the chord met a take: M before
// any take, while one starts, while one records, and after the chord's press ended a hands-free
// one that is still finishing.
TEST_F(WaylandKeysTest, AMeetingStartedByTheKeysChordShowsThatItRecords) {
  // A speech model in place and marked complete: a meeting can make its transcript here.
  const fs::path models = home_ / "data" / "OrvindleMac" / "WhisperModels";
  const fs::path model = models / "models" / "ggerganov" / "whisper.cpp" / "base" / "ggml-base.bin";
  fs::create_directories(model.parent_path());
  fs::copy_file(orv::test::RandomWhisperModel::tiny(), model);
  std::ofstream(models / ".base.complete") << fs::file_size(model);
  sway_->giveToUser(home_);
  const fs::path trace = home_ / "state" / "Orvindle" / "Logs" / "meeting-trace.log";
  auto meetingsFinished = [&] {
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t n = 0;
    for (size_t at = text.find("recording finished"); at != std::string::npos;
         at = text.find("recording finished", at + 1))
      ++n;
    return n;
  };

  auto app = sway_->spawn({"orvindle"}, appEnvironment());
  ASSERT_TRUE(app->readUntil("Listening to sway's binding events", 120s)) << app->output;
  ASSERT_TRUE(sway_->waitForFocus("Orvindle (X11)", 120s)) << sway_->focusedWindow();
  ASSERT_FALSE(recordingDotShown(*sway_, "meeting-before"));

  struct Case {
    const char* name;
    bool handsFreeFirst;
    int heldBeforeM; // ms the key is down before M
  };
  const Case cases[] = {{"before-a-take", false, 40},
                        {"take-starting", false, 150},
                        {"take-recording", false, 600},
                        {"hands-free-take-ending", true, 40}};
  size_t finished = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t from = app->output.size();
    if (c.handsFreeFirst) {
      ASSERT_TRUE(sway_->keys(Hand().tap("Control_R").wait(60).tap("Control_R").args()));
      ASSERT_TRUE(app->readUntil("Double-tap Fn", 60s, from)) << app->output;
      std::this_thread::sleep_for(1s); // it records a while
    }
    from = app->output.size();
    ASSERT_TRUE(sway_->keys(
        Hand().down("Control_R").wait(c.heldBeforeM).tap("m").wait(30).up("Control_R").args()));
    ASSERT_TRUE(app->readUntil("capturing into", 60s, from)) << app->output;
    const std::string name = std::string("meeting-") + c.name;
    bool shown = false;
    for (int i = 0; i < 300 && !(shown = recordingDotShown(*sway_, name + "-1")); ++i)
      std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(shown) << "nothing shows that the meeting records\n" << app->output;
    std::this_thread::sleep_for(4s);
    EXPECT_TRUE(recordingDotShown(*sway_, name + "-2"))
        << "the meeting records and nothing shows it any more\n"
        << app->output;
    // The chord again stops it; the next starts once this one is finished.
    from = app->output.size();
    ASSERT_TRUE(
        sway_->keys(Hand().down("Control_R").wait(40).tap("m").wait(30).up("Control_R").args()));
    ASSERT_TRUE(app->readUntil("Fn+M, stopping meeting", 60s, from)) << app->output;
    ++finished;
    for (int i = 0; i < 3000 && meetingsFinished() < finished; ++i)
      std::this_thread::sleep_for(100ms);
    ASSERT_EQ(meetingsFinished(), finished) << app->output;
  }
  EXPECT_EQ(orv::testing::quitBySignal(*app), 0) << app->output;
}

} // namespace

namespace {

// sway reloads its configuration as a user does after editing it: the key works after it, on the
// connection the instance holds or the one it makes again.
TEST_F(WaylandKeysTest, TheKeyWorksAfterSwayReloads) {
  auto app = sway_->spawn({"orvindle"}, appEnvironment());
  ASSERT_TRUE(app->readUntil("Listening to sway's binding events", 120s)) << app->output;
  const Hand hold = Hand().tap("Control_R", 700);
  ASSERT_TRUE(keysUntil(*app, hold.args(), "Take closed")) << app->output;
  std::string out;
  ASSERT_EQ(sway_->swaymsg({"reload"}, &out), 0) << out;
  // A press while the instance connects again goes unheard, as it would by a hand: up to three.
  bool held = false;
  for (int i = 0; i < 3 && !held; ++i) {
    const size_t from = app->output.size();
    ASSERT_TRUE(sway_->keys(hold.args()));
    held = app->readUntil("Fn held", 20s, from);
  }
  ASSERT_TRUE(held) << app->output << sway_->log();
  ASSERT_TRUE(app->readUntil("Take closed", 60s, app->output.rfind("Fn held"))) << app->output;
  EXPECT_EQ(orv::testing::quitBySignal(*app), 0) << app->output;
}

} // namespace

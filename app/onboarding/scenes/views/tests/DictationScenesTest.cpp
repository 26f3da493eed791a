// The dictation steps' previews: their pieces and scene pill as drawn, the two scenes on the
// manual clock, the steps' pages, and the real container on both steps under a private X server
// (pictures kept in the test pictures' folder under "dictation-scenes").
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"
#include "app/onboarding/flow/views/OnboardingTryItPages.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/views/OnbAppIcon.h"
#include "app/onboarding/scenes/views/OnbHint.h"
#include "app/onboarding/scenes/views/OnbKeycap.h"
#include "app/onboarding/scenes/views/OnbNotchPill.h"
#include "app/onboarding/scenes/views/OnbPulseText.h"
#include "app/onboarding/scenes/views/OnbRippleDots.h"
#include "app/onboarding/scenes/views/OnbWave.h"
#include "app/onboarding/scenes/views/OnboardingCmdFnScene.h"
#include "app/onboarding/scenes/views/OnboardingFnFnScene.h"
#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/PictureFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace orv {
namespace {

using std::chrono::milliseconds;

// The real onboarding container over `settings` on one 1440x900 screen, shown at 1100x720 with
// its first frame run.
struct ShownContainer {
  // Stands before the view because members are built in order and the view's environment is made
  // from these objects; on destruction the view goes first, while they still exist.
  struct Desktop {
    Desktop() { screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)}); }
    ScriptedScreens screens;
    ScriptedAudioSystem audio;
    ScriptedAccessibility accessibility;
    ScriptedWorkspace workspace;
    // No test moves this clock on. The clock given to the constructor fills the other two clock
    // places in the environment, and it is the one the tests advance.
    ManualClock worker;
  } desktop;
  OnboardingContainerView view;

  ShownContainer(SettingsStore& settings, ManualClock& clock)
      : view(OnboardingContainerView::Environment{settings, desktop.screens, desktop.audio,
                                                  desktop.accessibility, desktop.workspace, clock,
                                                  clock, desktop.worker, [] { return true; }},
             nullptr, [] {}, false, {}) {
    view.resize(1100, 720);
    view.show();
    // Runs what showing the view has queued for the present moment, without moving time, so a test
    // starts from a drawn first frame at time zero.
    clock.runPending();
  }
};

class DictationScenes : public ::testing::Test {
protected:
  // Runs once, before the first fixture is built, so the display session is there before any test
  // creates a widget.
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  // The reader is static and so shared by all tests in the process. It is set both here and in the
  // destructor, so a test that turns reduced motion on cannot pass it to the next, even when an
  // assertion ends it early.
  DictationScenes() {
    ReduceMotion::setReader([] { return false; });
  }
  ~DictationScenes() override {
    ReduceMotion::setReader([] { return false; });
  }

  // The texts a scene draws now, in one recorded frame.
  template <typename Scene> static QStringList drawn(Scene& scene) {
    // Calls paintScene directly on a device of the scene's size, so what comes back is the scene's
    // own drawing at the clock's present time. The painter is ended before the device is read.
    testing::RecordingPaintDevice device(scene.width(), scene.height());
    QPainter p(&device);
    scene.paintScene(p, QSizeF(scene.size()));
    p.end();
    return device.visibleTexts();
  }
  // Keeps a picture of `scene` for looking at, in "dictation-scenes" in the test pictures' folder.
  static void keep(QWidget& scene, const std::string& name) {
    const auto folder = orv::testing::pictureFolder("dictation-scenes");
    std::filesystem::create_directories(folder);
    scene.grab().save(QString::fromStdString((folder / (name + ".png")).string()));
  }
  // Takes a time counted from start, not a step: with the clock at 600 ms, asking for 3000
  // advances it by 2400. Targets must therefore not go backwards within a test; asking for the
  // present time moves it by nothing.
  void advanceTo(TimePoint start, long long ms) {
    clock_.advance(start + milliseconds(ms) - clock_.now());
  }
  // Settings whose Fn key is the keyboard's own Fn key.
  SettingsStore& fnKeySettings() {
    // Made on first use and then kept, so repeated calls in one test share a store, and the
    // reference stays good until the fixture goes.
    if (!fnKeySettings_) {
      fnKeySettings_ = std::make_unique<SettingsStore>(std::filesystem::path(keysFolder_.path) /
                                                       "settings.json");
      fnKeySettings_->set("hotkeyFnKey", std::string("XF86Fn"));
    }
    return *fnKeySettings_;
  }

  ManualClock clock_;
  // Declared before the store, so it is destroyed after it and the folder is removed once the
  // store is gone. mkdtemp replaces the six X characters in place, which is why the name is built
  // in a writable string first.
  struct Folder {
    std::string path = [] {
      std::string p =
          (std::filesystem::temp_directory_path() / "orv-dictation-keys-XXXXXX").string();
      return std::string(mkdtemp(p.data()));
    }();
    ~Folder() {
      // With an error code remove_all reports a failure instead of throwing; an exception leaving
      // a destructor would end the whole test run.
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } keysFolder_;
  std::unique_ptr<SettingsStore> fnKeySettings_;
};

TEST_F(DictationScenes, WaveDotsAndPulseWhenStillAndMoving) {
  const OnbWave wave{{6, 3, 4, 3, 18}, 0.85, false};
  // Six bars of 3 and five gaps of 4 make 38, and 38 × 0.85 = 32.3; the height is 18 × 0.85 =
  // 15.3.
  EXPECT_NEAR(wave.size().width(), 32.3, 1e-9);
  EXPECT_NEAR(wave.size().height(), 15.3, 1e-9);
  EXPECT_EQ(OnbWave::level(123.4, false), 0.5f);
  double low = 1, high = 0;
  // Samples 20 s in steps of 10 ms. The first two checks after the loop bound the level; the last
  // asks that it really falls below 0.3, which a level stuck in the middle would fail.
  for (double t = 0; t < 20; t += 0.01) {
    low = std::min<double>(low, OnbWave::level(t, true));
    high = std::max<double>(high, OnbWave::level(t, true));
  }
  EXPECT_GE(low, 0.2 - 1e-6);
  EXPECT_LE(high, 0.9 + 1e-6);
  EXPECT_LT(low, 0.3);
  // At most 30 pictures a second: within a frame the level holds.
  EXPECT_EQ(OnbWave::level(30.001, true), OnbWave::level(30.03, true));

  // A still wave draws the meter settled at 0.5: six bars 3 wide, 4 apart, within 18 high.
  testing::RecordingPaintDevice device(100, 40);
  {
    QPainter p(&device);
    wave.paint(p, QRectF(10, 0, 66, 30), OnbWave::settled(0.5, 6));
  }
  ASSERT_EQ(device.shapes().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const QRectF bar = device.shapes()[i].bounds;
    EXPECT_NEAR(bar.width(), 3 * 0.85, 0.05);
    // One bar and one gap make 7, scaled to 5.95, so the third bar starts at 10 + 11.9 = 21.9.
    EXPECT_NEAR(bar.left(), 10 + i * 7 * 0.85, 0.05);
    EXPECT_LE(bar.height(), 18 * 0.85 + 0.05);
    EXPECT_GT(bar.height(), 3 * 0.85);
  }
  // The settled meter is not flat: the bar near the middle stands higher than the one at the edge.
  EXPECT_GT(device.shapes()[2].bounds.height(), device.shapes()[0].bounds.height());

  const OnbRippleDots still{false};
  EXPECT_NEAR(still.size().width(), 6 * 3 + 5 * 3.4, 1e-9);
  for (int i = 0; i < 6; ++i) {
    // The time 7.7 is arbitrary: a still dot has the same frame and opacity whenever it is asked.
    const auto d = still.dot(i, 7.7);
    EXPECT_EQ(d.frame.size(), QSizeF(3, 6));
    EXPECT_EQ(d.opacity, 0.8);
  }
  // Moving, the ripple runs left to right: dot i lags dot i-1 by 0.15 s (0.9 at 6 rad/s).
  const OnbRippleDots moving{true};
  EXPECT_NEAR(moving.dot(1, 10.0 + 0.15).frame.height(), moving.dot(0, 10.0).frame.height(), 0.8);
  EXPECT_NE(moving.dot(0, 10.0).frame.height(), moving.dot(1, 10.0).frame.height());

  EXPECT_EQ((OnbPulseText{"Writing", false}.opacity(3.3)), 1);
  for (double t = 0; t < 3; t += 0.013) {
    const double o = OnbPulseText{"Writing", true}.opacity(t);
    EXPECT_GE(o, 0.3 - 1e-9);
    EXPECT_LE(o, 1 + 1e-9);
  }
}

TEST_F(DictationScenes, KeycapsAndIcons) {
  const QColor lime("#BEF264");
  EXPECT_EQ((OnbKeycap{"command", "command", false, false, true, lime}.width()), 76);
  EXPECT_EQ((OnbKeycap{"fn", "globe", false, false, false, lime}.width()), 56);
  EXPECT_EQ(OnbKeycap::height, 46);
  struct Case {
    bool down, live;
    double liveMix;
    QColor ink, border;
    double glow, base, offset, scale;
  };
  // The four rows cover each pairing of the two flags. Being down brings the glow, the smaller
  // scale and the sinking: the key drops by 3 while its base shrinks from 4 to 1, so the two still
  // add up to 4. Being live turns the ink black, and either flag alone is enough for a lime
  // border.
  for (const Case& c : std::vector<Case>{
           {false, false, 0, QColor("#E8E8EE"), QColor::fromRgbF(1, 1, 1, 0.18f), 0, 4, 0, 1},
           {true, false, 0, lime, lime, 0.45, 1, 3, 0.96},
           {false, true, 1, Qt::black, lime, 0, 4, 0, 1},
           {true, true, 1, Qt::black, lime, 0.45, 1, 3, 0.96},
       }) {
    SCOPED_TRACE(std::to_string(c.down) + std::to_string(c.live));
    const auto look = OnbKeycap{"fn", "globe", c.down, c.live, false, lime}.look();
    EXPECT_EQ(look.liveMix, c.liveMix);
    // Compared as 8-bit values, since a colour given as hex and one given as fractions can differ
    // in QColor's finer components and still be the same on screen.
    EXPECT_EQ(look.ink.rgba(), c.ink.rgba());
    EXPECT_EQ(look.border.rgba(), c.border.rgba());
    EXPECT_NEAR(look.glowOpacity, c.glow, 1e-9);
    EXPECT_NEAR(look.baseOffset, c.base, 1e-9);
    EXPECT_NEAR(look.keyOffset, c.offset, 1e-9);
    EXPECT_NEAR(look.scale, c.scale, 1e-9);
  }
  // Drawn: the legend sits at the lower left of the face.
  testing::RecordingPaintDevice device(100, 80);
  {
    QPainter p(&device);
    OnbKeycap{"command", "command", false, false, true, lime}.paint(p, QPointF(10, 10));
  }
  const auto* legend = device.findText("command");
  ASSERT_TRUE(legend);
  // The key is drawn at (10, 10) and measures 76 by 46, so its middle is at x = 48 and y = 33; the
  // legend starts left of the one and is centred below the other.
  EXPECT_LT(legend->box.left(), 10 + 76 / 2.0);
  EXPECT_GT(legend->box.center().y(), 10 + 46 / 2.0);

  const OnbAppIcon icon{OnbAppIcon::Kind::gmail, 15};
  // For a side of 15 this is 0.26 of it, and the glyph size below is 0.55 of it.
  EXPECT_NEAR(icon.cornerRadius(), 3.9, 1e-9);
  EXPECT_NEAR(icon.glyphSize(), 8.25, 1e-9);
  EXPECT_EQ(icon.tileColor(), QColor(Qt::white));
  EXPECT_EQ((OnbAppIcon{OnbAppIcon::Kind::whatsapp, 15}.tileColor()), QColor("#25D366"));
}

TEST_F(DictationScenes, PillSidesByPhase) {
  using Phase = OnbNotchPill::Phase;
  OnbNotchPill plain;
  EXPECT_EQ(plain.leftWidth(), 66);
  OnbNotchPill badged;
  badged.badge = OnbBadge{OnbAppIconKind::whatsapp, "Casual"};
  EXPECT_EQ(badged.leftWidth(), 134);
  EXPECT_EQ(OnbNotchPill::rightWidth, 58);
  EXPECT_EQ(OnbNotchPill::timeText(0), "0:00");
  EXPECT_EQ(OnbNotchPill::timeText(65), "1:05");

  const MiniWaveformLevels levels = OnbWave::settled(0.5, 6);
  // Paints both sides of the pill on one device, the left from x = 100 and the right from x = 400,
  // so that a shape's position tells which side drew it. Returns the visible texts first and the
  // shapes second.
  auto sides = [&](const OnbNotchPill& pill, Phase phase, double badgeShown) {
    testing::RecordingPaintDevice device(800, 60);
    QPainter p(&device);
    pill.paintLeft(p, QRectF(100, 0, pill.leftWidth(), 30), phase, 5, levels, badgeShown);
    pill.paintRight(p, QRectF(400, 0, 58, 30), phase, 5);
    p.end();
    return std::make_pair(device.visibleTexts(), device.shapes());
  };
  plain.seconds = 3;
  EXPECT_EQ(sides(plain, Phase::recording, 0).first, QStringList{"0:03"});
  EXPECT_EQ(sides(plain, Phase::processing, 0).first, QStringList{"Writing"});
  const auto done = sides(plain, Phase::done, 0);
  EXPECT_EQ(done.first, QStringList{"Pasted"}); // and nothing on the right
  for (const auto& shape : done.second)         // the tick, on the left, in the accent
    EXPECT_LT(shape.bounds.right(), 400);

  // The badge keeps its room while hidden: the wave stands at the same place.
  const auto hidden = sides(badged, Phase::recording, 0);
  const auto shownBadge = sides(badged, Phase::recording, 1);
  EXPECT_FALSE(hidden.first.contains("Casual"));
  EXPECT_TRUE(shownBadge.first.contains("Casual"));
  auto rightmost = [](const std::vector<testing::RecordingPaintDevice::Shape>& shapes) {
    double right = 0;
    for (const auto& s : shapes)
      right = std::max(right, s.bounds.right());
    return right;
  };
  EXPECT_NEAR(rightmost(hidden.second), rightmost(shownBadge.second), 0.01);
  // The left side starts at 100 and is 134 wide, so the outermost shape ends at its right edge,
  // 234, with or without the badge showing.
  EXPECT_NEAR(rightmost(hidden.second), 100 + 134, 0.5);
  // A long tone stays on one line, cut short.
  badged.badge->tone = "Very formal and extremely thorough";
  const QStringList cut = sides(badged, Phase::recording, 1).first;
  // Two texts are expected, the shortened tone and the time. It is an assertion because the next
  // lines read the first entry.
  ASSERT_EQ(cut.size(), 2);
  EXPECT_TRUE(cut[0].endsWith(QChar(0x2026))) << cut[0].toStdString();
  EXPECT_FALSE(cut[0].contains('\n'));

  // The hint draws nothing while off, its line while on.
  testing::RecordingPaintDevice hint(800, 80);
  {
    QPainter p(&hint);
    OnbHint{false}.paint(p, 40);
    // Checked before the same device takes the second drawing; a text left by the first would also
    // upset the exact list below.
    EXPECT_TRUE(hint.texts().empty());
    OnbHint{true}.paint(p, 40);
  }
  EXPECT_EQ(hint.visibleTexts(), (QStringList{"Done talking? Tap", "Fn", "once"}));
  // The line is centred across the canvas.
  const double left = hint.findText("Done talking? Tap")->box.left();
  const double right = hint.findText("once")->box.right();
  // The canvas is 760 points wide, so its middle is 380; the recording device is wider, at 800,
  // and its own middle does not matter.
  EXPECT_NEAR((left + right) / 2, 380, 2);
}

TEST_F(DictationScenes, FnFnSceneDrawsItsCycle) {
  OnboardingFnFnScene scene(clock_, clock_);
  scene.setKeySettings(fnKeySettings());
  EXPECT_EQ(scene.accessibleName().toStdString(),
            "Preview: tap Fn twice, talk, and the words land in Gmail while you talk. Tap Fn "
            "once to stop");
  // With no child widgets everything is painted by the scene itself, and its accessible name is
  // what stands for the picture.
  EXPECT_TRUE(scene.findChildren<QWidget*>().isEmpty());
  scene.resize(900, 600);
  // Taken just before the scene is shown, so the times below count from the beginning of its
  // cycle.
  const TimePoint start = clock_.now();
  scene.show();
  // The key keeps its place whether the taps label is there or not.
  const QRectF key = scene.keyFrame();
  advanceTo(start, 600);
  EXPECT_EQ(scene.state().tapsLabel, std::optional<std::string>("tap tap"));
  EXPECT_EQ(scene.keyFrame(), key);
  advanceTo(start, 3000);
  keep(scene, "fnfn-scene-3000");
  QStringList texts = drawn(scene);
  const QString all = texts.join(" ");
  EXPECT_TRUE(texts.contains("Google Chrome"));
  // The pill counts from the start of the recording, not of the scene: 3 s into the cycle it reads
  // one second.
  EXPECT_TRUE(texts.contains("0:01"));
  EXPECT_TRUE(texts.contains("Done talking? Tap"));
  EXPECT_TRUE(all.contains("Grab the keys from Verin")) << all.toStdString();
  // The words arrive as they are spoken: at 3 s the first part of the sentence is there and this
  // later part is not.
  EXPECT_FALSE(all.contains("before the site call"));
  advanceTo(start, 5000);
  EXPECT_TRUE(drawn(scene).contains("Writing"));
  advanceTo(start, 5000);
  keep(scene, "fnfn-scene-5000");
  advanceTo(start, 5600);
  texts = drawn(scene);
  EXPECT_TRUE(texts.contains("Pasted"));
  EXPECT_FALSE(texts.contains("0:03"));
  EXPECT_TRUE(texts.join(" ").contains("site call at 3."));
  // A scene that goes away mid-cycle leaves nothing behind that would still run.
  auto gone = std::make_unique<OnboardingFnFnScene>(clock_, clock_);
  gone->show();
  // From 5.6 s this leads to 6.8 s, still ahead of the 7 s target below, so the main scene's
  // timing is undisturbed.
  clock_.advanceSeconds(1.2);
  // The later advances, to 7 s and then by 20 s, would run any callback this scene had left on the
  // clock.
  gone.reset();
  // Hidden mid-cycle: the scene stops.
  advanceTo(start, 7000);
  scene.hide();
  // Copied while hidden; comparing it after 20 s more shows that the state is held and does not
  // catch up.
  const auto frozen = scene.state();
  clock_.advanceSeconds(20);
  EXPECT_EQ(scene.state(), frozen);
}

TEST_F(DictationScenes, ReduceMotionStillPictures) {
  // Has to be set before the scenes are built and shown, as they are meant to take their still
  // form from it then.
  ReduceMotion::setReader([] { return true; });
  OnboardingFnFnScene fn(clock_, clock_);
  OnboardingCmdFnScene cmd("Jo", clock_, clock_);
  fn.resize(560, 420);
  cmd.resize(560, 420);
  fn.show();
  cmd.show();
  ReduceMotion::setReader([] { return false; }); // later changes do not wake them
  clock_.advanceSeconds(12);
  // Eleven words are the whole sentence up to "at 3.", so the still picture shows the finished
  // text with no pill, hint or pressed key.
  EXPECT_EQ(fn.state().wordCount, 11);
  EXPECT_FALSE(fn.state().pillOn || fn.state().hintOn || fn.state().fnDown || fn.state().tapsLabel);
  const QStringList fnTexts = drawn(fn);
  EXPECT_TRUE(fnTexts.join(" ").contains("site call at 3."));
  EXPECT_FALSE(fnTexts.contains("Done talking? Tap"));
  EXPECT_FALSE(fnTexts.contains("0:00"));
  EXPECT_EQ(cmd.state().wordCount, 19);
  EXPECT_EQ(cmd.state().appIndex, 0);
  EXPECT_FALSE(cmd.state().sent || cmd.state().pillOn);
  EXPECT_TRUE(drawn(cmd).contains("WhatsApp"));
}

TEST_F(DictationScenes, CmdFnSceneSwitchesApplicationsWithANewWindow) {
  OnboardingCmdFnScene scene("", clock_, clock_);
  scene.setKeySettings(fnKeySettings());
  EXPECT_EQ(scene.accessibleName().toStdString(),
            "Preview: hold Super and Fn, talk, and the words are written for the app you are in");
  scene.resize(900, 600);
  const TimePoint start = clock_.now();
  scene.show();
  advanceTo(start, 3000);
  keep(scene, "cmdfn-scene-3000");
  QStringList texts = drawn(scene);
  EXPECT_TRUE(texts.contains("WhatsApp"));
  EXPECT_TRUE(texts.contains("Casual"));
  EXPECT_TRUE(texts.contains("0:02"));
  EXPECT_TRUE(texts.contains("Super"));
  EXPECT_TRUE(texts.contains("Fn"));
  const int firstWindow = scene.windowIdentity();
  // A cycle lasts 8.8 s, so 14.4 s is 5.6 s into the second one, when its text has just been
  // pasted.
  advanceTo(start, 8800 + 5600);
  texts = drawn(scene);
  EXPECT_TRUE(texts.contains("Google Chrome"));
  EXPECT_TRUE(texts.contains("Pasted"));
  EXPECT_TRUE(texts.join(" ").contains("Kind regards,")) << texts.join("|").toStdString();
  EXPECT_EQ(scene.windowIdentity(), firstWindow + 1);
  // At 17.7 s the third cycle is 0.1 s old. The application is the first one again, yet the
  // window's identity has gone up once more: it counts windows, not applications.
  advanceTo(start, 2 * 8800 + 100);
  EXPECT_TRUE(drawn(scene).contains("WhatsApp"));
  EXPECT_EQ(scene.windowIdentity(), firstWindow + 2);
}

TEST_F(DictationScenes, Pages) {
  // Collects the keycap texts of one row. A label counts when its parent or its grandparent is
  // named keyGroup, since some keys sit one level deeper. The row must be inside its page, so that
  // even a label directly in the row has a grandparent to ask.
  auto keysOf = [](QWidget* row) {
    QStringList keys;
    for (QLabel* label : row->findChildren<QLabel*>())
      if (label->parentWidget()->objectName() == "keyGroup" ||
          label->parentWidget()->parentWidget()->objectName() == "keyGroup")
        keys << label->text();
    return keys;
  };
  const HotkeyNames keys(fnKeySettings());
  // The page is made without a parent, so the test owns it.
  std::unique_ptr<QWidget> dictate(OnboardingTryItPages::dictatePage(keys));
  auto* column = dictate->layout();
  // Stops the test on a wrong count, because the rows are fetched by index just below.
  ASSERT_EQ(column->count(), 3);
  EXPECT_EQ(keysOf(column->itemAt(0)->widget()), (QStringList{"Fn", "Fn"}));
  EXPECT_EQ(keysOf(column->itemAt(1)->widget()), (QStringList{"Fn"}));
  EXPECT_EQ(column->itemAt(0)->widget()->accessibleName(), "Fn Fn, Start, Tap Fn twice");
  QStringList labels;
  for (QLabel* l : dictate->findChildren<QLabel*>())
    labels << l->text();
  EXPECT_TRUE(labels.contains("WORKS ANYWHERE YOU TYPE"));
  for (const char* chip : {"Email", "Notes", "Messages", "Search", "Docs"})
    EXPECT_TRUE(dictate->findChild<QLabel*>(chip)) << chip;

  std::unique_ptr<QWidget> app(OnboardingTryItPages::appPage(keys));
  column = app->layout();
  ASSERT_EQ(column->count(), 4);
  // Starting and finishing use the same keys here, so both rows must show the same three caps.
  for (int row : {0, 1})
    EXPECT_EQ(keysOf(column->itemAt(row)->widget()), (QStringList{"Super", "+", "Fn"}));
  EXPECT_EQ(column->itemAt(1)->widget()->accessibleName(), "Super + Fn, Finish, Do the same again");
  EXPECT_EQ(qobject_cast<QLabel*>(column->itemAt(3)->widget())->text(),
            "Next, choose a style for each app.");
  for (const char* chip : {"WhatsApp", "Gmail", "Slack", "Outlook", "Signal"})
    EXPECT_TRUE(app->findChild<QLabel*>(chip)) << chip;
  EXPECT_FALSE(app->findChild<QLabel*>("Messages")) << "a Mac application: Signal stands for it";

  // A narrow page wraps the chips onto more lines.
  app->resize(220, 600);
  app->show();
  // Lets the pending layout work run for the new width; the positions read below would otherwise
  // be stale.
  QApplication::processEvents();
  // Holds the distinct top edges of the chips, so its size is the number of lines: five chips on
  // one line would give 1.
  std::set<int> rows;
  for (const char* chip : {"WhatsApp", "Gmail", "Slack", "Outlook", "Signal"})
    rows.insert(app->findChild<QLabel*>(chip)->geometry().top());
  EXPECT_GE(rows.size(), 2u);
}

// The real container on the dictate and app steps: pictures of the first cycle at 3 s and
// 5.6 s, and of the second command-fn cycle.
TEST_F(DictationScenes, ContainerStepsDrawTheScenes) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "orv-dictation-scenes-XXXXXX").string();
  // mkdtemp writes the real name into the pattern itself, so the path may be read from it only
  // after this call.
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const std::filesystem::path folder = pattern;
  SettingsStore settings(folder / "settings.json");
  ShownContainer shown(settings, clock_);
  OnboardingContainerView& view = shown.view;
  const auto pictures = orv::testing::pictureFolder("dictation-scenes");
  std::filesystem::create_directories(pictures);

  struct Shot {
    int step;
    long long ms;
    const char* name;
    std::vector<const char*> texts;
  };
  // Grouped by step and rising in time within each, because the clock only runs forward and start
  // is reset only when the step changes. The two late entries fall at 11.8 s and 14.4 s, in the
  // second cycle of the app step.
  const std::vector<Shot> shots = {
      {int(OnboardingStep::dictate), 3000, "fnfn-3000", {"Google Chrome", "0:01", "Grab the keys"}},
      {int(OnboardingStep::dictate), 5600, "fnfn-5600", {"Pasted", "site call at 3."}},
      {int(OnboardingStep::app), 3000, "cmdfn-3000", {"WhatsApp", "Casual", "Running about 10"}},
      {int(OnboardingStep::app), 5600, "cmdfn-5600", {"WhatsApp", "Pasted", "your way?"}},
      {int(OnboardingStep::app), 8800 + 3000, "cmdfn-cycle2-3000", {"Google Chrome", "Hi Sam,"}},
      {int(OnboardingStep::app),
       8800 + 5600,
       "cmdfn-cycle2-5600",
       {"Google Chrome", "Pasted", "Kind regards,"}},
  };
  int shownStep = -1;
  TimePoint start;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // Jumping again for a second shot of the same step could restart its cycle, so the step is
    // entered once and its later shots carry on from the same start.
    if (shot.step != shownStep) {
      view.model().jumpToStep(shot.step);
      QApplication::processEvents();
      shownStep = shot.step;
      start = clock_.now();
    }
    advanceTo(start, shot.ms);
    QWidget* stage = view.stage();
    ASSERT_TRUE(stage);
    // The step's entrances and exits have long settled on the manual clock; let them go as
    // their frames would.
    for (auto* effect : view.findChildren<OnboardingTransitionEffect*>())
      effect->tick();
    QApplication::processEvents();
    const QImage image = view.grab().toImage();
    ASSERT_TRUE(image.save(
        QString::fromStdString((pictures / (std::string(shot.name) + ".png")).string())));
    const QImage stageImage = stage->grab().toImage();
    // Looks at every fifth pixel in both directions, enough to tell a drawn stage from an empty
    // one, which would show only a few colours.
    std::set<QRgb> colours;
    for (int y = 0; y < stageImage.height(); y += 5)
      for (int x = 0; x < stageImage.width(); x += 5)
        colours.insert(stageImage.pixel(x, y));
    EXPECT_GT(colours.size(), 50u) << "blank";

    // Records the whole window, so the texts of the page and those of the scene come from the same
    // frame.
    testing::RecordingPaintDevice device(view.width(), view.height());
    view.render(&device);
    const QStringList texts = device.visibleTexts();
    // Joined with spaces so that a phrase is found even if it was drawn in several pieces; the
    // exact labels below are looked up in the list itself.
    const QString all = texts.join(" ");
    for (const char* text : shot.texts)
      EXPECT_TRUE(all.contains(text)) << text << " in " << all.toStdString();
    const bool dictate = shot.step == int(OnboardingStep::dictate);
    for (const char* text : {"Start", "Finish"})
      EXPECT_TRUE(texts.contains(text)) << text;
    // No Fn key set and none found: the keys are Right Ctrl and Super.
    EXPECT_TRUE(texts.contains(dictate ? "Tap Right Ctrl twice" : "Hold Super, tap Right Ctrl"));
    const HotkeyNames keys(settings);
    EXPECT_EQ(stage->accessibleName(), dictate ? OnboardingFnFnScene::accessibilityLabel(keys)
                                               : OnboardingCmdFnScene::accessibilityLabel(keys));
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// The keys the onboarding teaches are the configured ones, read as each step is shown: the
// titles, the pages' keycaps and hints, and the keycaps drawn in the scenes.
TEST_F(DictationScenes, ChangingTheFnKeySettingChangesTheOnboardingKeys) {
  SettingsStore& settings = fnKeySettings();
  ShownContainer shown(settings, clock_);
  OnboardingContainerView& view = shown.view;
  // Asks the view for its page on each call, so the texts belong to the step now shown.
  auto pageTexts = [&] {
    QStringList texts;
    for (QLabel* label : view.page()->findChildren<QLabel*>())
      texts << label->text();
    return texts;
  };
  // Goes by way of another step, so the wanted step is always entered anew and reads the keys
  // afresh, even if it was already showing.
  auto show = [&](OnboardingStep step) {
    view.model().jumpToStep(int(OnboardingStep::perms));
    view.model().jumpToStep(int(step));
    QApplication::processEvents();
  };
  struct Case {
    const char* keySym;
    QString fn;
    bool globe;
  };
  for (const Case& c : {Case{"XF86Fn", "Fn", true}, Case{"Control_R", "Right Ctrl", false},
                        Case{"Alt_R", "Right Alt", false}}) {
    SCOPED_TRACE(c.keySym);
    // Changed before the step is shown, because the keys are read at that moment.
    settings.set("hotkeyFnKey", std::string(c.keySym));
    show(OnboardingStep::dictate);
    EXPECT_EQ(view.titleLabel()->text(), "Tap " + c.fn + " twice. Start talking.");
    QStringList texts = pageTexts();
    EXPECT_EQ(texts.count(c.fn), 3) << texts.join("|").toStdString(); // two Start keys, one Finish
    EXPECT_TRUE(texts.contains("Tap " + c.fn + " once"));
    auto* fnScene = dynamic_cast<OnboardingFnFnScene*>(view.stage());
    ASSERT_TRUE(fnScene);
    EXPECT_EQ(fnScene->keycap().label, c.fn);
    // Checked both ways: the globe must be there for the keyboard's own Fn key and absent for the
    // two substitutes.
    EXPECT_EQ(fnScene->keycap().glyph == "globe", c.globe);
    EXPECT_TRUE(fnScene->accessibleName().contains("tap " + c.fn + " twice"));

    show(OnboardingStep::app);
    // This title names only Super, so it stays the same in all three cases, while the hint below
    // follows the setting.
    EXPECT_EQ(view.titleLabel()->text(), "Add Super to write for the app you're in");
    EXPECT_TRUE(pageTexts().contains("Hold Super, tap " + c.fn));
    auto* cmdScene = dynamic_cast<OnboardingCmdFnScene*>(view.stage());
    ASSERT_TRUE(cmdScene);
    EXPECT_EQ(cmdScene->commandKey().label, "Super");
    EXPECT_EQ(cmdScene->fnKey().label, c.fn);
    // The fields above could be right while the picture is not, so the scene is also painted and
    // the key's name looked for in what was drawn.
    testing::RecordingPaintDevice device(cmdScene->width(), cmdScene->height());
    {
      QPainter p(&device);
      cmdScene->paintScene(p, QSizeF(cmdScene->size()));
    }
    EXPECT_TRUE(device.visibleTexts().contains(c.fn));

    show(OnboardingStep::meeting);
    EXPECT_TRUE(
        pageTexts().contains("Press " + c.fn + " and M to start. Press them again to stop."))
        << pageTexts().join("|").toStdString();
  }
}

} // namespace
} // namespace orv

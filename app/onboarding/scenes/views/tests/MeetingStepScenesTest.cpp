// The after-meeting content at the moments its story changes (drawn texts of each layer), the
// 40-point transcript frame, and the two meeting step scenes on the manual clock: menu-bar
// names, the recording scene's new stage per mode, reduce motion and the spoken labels.
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/views/OnbMtgAfterContent.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"
#include "app/onboarding/scenes/views/OnboardingMeetingAfterScene.h"
#include "app/onboarding/scenes/views/OnboardingMeetingScene.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/screens/ReduceMotion.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <memory>

namespace orv {
namespace {

using Part = OnbMtgPart;

class MeetingStepScenes : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  MeetingStepScenes() {
    ReduceMotion::setReader([this] { return reduceMotion_; });
  }
  ~MeetingStepScenes() override {
    ReduceMotion::setReader([] { return false; });
  }

  // What one layer of the after content draws at `t`: the design frame for the drawn layers,
  // both wings side by side for the island (nothing when the island is off).
  std::unique_ptr<testing::RecordingPaintDevice> layer(double t, Part part) {
    auto device = std::make_unique<testing::RecordingPaintDevice>(520, 338);
    QPainter p(device.get());
    const OnbMtgDrawing drawing = OnbMtgAfterContent{t, part, &clock_}.drawing();
    if (drawing.paint)
      drawing.paint(p, QRectF(0, 0, 520, 337.48));
    if (drawing.island && drawing.island->on) {
      drawing.island->left(p, QRectF(0, 0, 66, 24));
      drawing.island->right(p, QRectF(100, 0, 58, 24));
    }
    p.end();
    return device;
  }
  QStringList texts(double t, Part part) { return layer(t, part)->visibleTexts(); }
  // The whole desktop canvas of the after scene at `t`, the island settled.
  QStringList sceneTexts(double t) {
    testing::RecordingPaintDevice device(760, 494);
    QPainter p(&device);
    OnbMtgStage::paintLayers(p, t, [this](double at, Part part) {
      return OnbMtgAfterContent{at, part, &clock_}.drawing();
    });
    p.end();
    return device.visibleTexts();
  }
  // Moves the manual clock to `seconds` after `start`.
  void at(TimePoint start, double seconds) {
    clock_.advance(start +
                   std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)) -
                   clock_.now());
  }
  static QString spokenName(QWidget* widget) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
    return element ? element->text(QAccessible::Name) : QString("<none>");
  }
  static QStringList spokenInside(QAccessibleInterface* element) {
    QStringList names;
    for (int i = 0; i < element->childCount(); ++i) {
      QAccessibleInterface* child = element->child(i);
      if (!child || child->state().invisible)
        continue;
      if (const QString name = child->text(QAccessible::Name); !name.isEmpty())
        names << name;
      names << spokenInside(child);
    }
    return names;
  }

  bool reduceMotion_ = false;
  ManualClock clock_;
};

TEST_F(MeetingStepScenes, AfterStoryDrawsEachMomentsTexts) {
  struct Case {
    double t;
    Part part;
    QStringList shown;
    QStringList hidden;
  };
  const QString listening = QString::fromUtf8("Listening\u2026");
  const std::vector<Case> cases = {
      {0, Part::island, {"12:04"}, {"1 of 5"}},
      {0, Part::cards, {}, {"Recording meeting"}},
      {0.89, Part::cards, {"Recording meeting", "Stop meeting", "You", "Them", listening}, {"So"}},
      {0.9, Part::cards, {"So", listening}, {"So the"}},
      {1.05, Part::cards, {"So the", listening}, {}},
      {3.899, Part::island, {"12:07"}, {"1 of 5"}},
      {3.9, Part::island, {"1 of 5"}, {"12:07"}},
      {4.4, Part::island, {"2 of 5"}, {}},
      {5.0,
       Part::cards,
       {"Analysing your meeting", "Finishing the transcript", "Naming who spoke", "Grouping topics",
        "Pulling out actions", "Writing prompts for Claude"},
       {}},
      {6.15, Part::island, {"5 of 5"}, {"Done"}},
      {6.2, Part::island, {"Done"}, {"5 of 5"}},
      {6.6, Part::island, {}, {"Done"}},
      {12, Part::windows, {"Copy", "Site walkthrough, 14 Rata Street"}, {"Copied"}},
      {12.01, Part::windows, {"Copied"}, {}},
      {15, Part::cards, {}, {"Recording meeting", "Analysing your meeting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.t) + " layer " +
                 ::testing::PrintToString(static_cast<int>(c.part)));
    const QStringList drawn = texts(c.t, c.part);
    for (const QString& text : c.shown)
      EXPECT_TRUE(drawn.contains(text))
          << text.toStdString() << " in " << drawn.join(" | ").toStdString();
    for (const QString& text : c.hidden)
      EXPECT_FALSE(drawn.contains(text)) << text.toStdString();
  }
  // At 2.6 s the whole "Them" speech is typed; the frame shows its start and cuts the rest.
  const QString them = texts(2.6, Part::cards).join(" ");
  EXPECT_TRUE(them.contains("So the slab pour")) << them.toStdString();
  EXPECT_FALSE(them.contains(listening));
  // Only the first prompt's pill turns to "Copied".
  EXPECT_EQ(texts(12.01, Part::windows).count("Copy"), 1);
  EXPECT_EQ(texts(12, Part::windows).count("Copy"), 2);
}

TEST_F(MeetingStepScenes, WindowsCrossFadeAndThePointer) {
  // Halfway through the note's fade both windows are drawn at half opacity.
  auto half = layer(6.85, Part::windows);
  const auto* title = half->findText("Site walkthrough, 14 Rata Street");
  ASSERT_TRUE(title);
  EXPECT_NEAR(title->opacity, 0.5, 1e-6);
  bool callAtHalf = false;
  for (const auto& shape : half->shapes())
    if (shape.bounds.width() >= 400 && std::abs(shape.opacity - 0.5) < 1e-6 &&
        shape.bounds.top() < 47 * 19.0 / 13)
      callAtHalf = true;
  EXPECT_TRUE(callAtHalf) << "the call window at 0.5";
  // Before the note comes, and after it has gone, no note is drawn.
  EXPECT_FALSE(texts(6.0, Part::windows).contains("Site walkthrough, 14 Rata Street"));
  EXPECT_FALSE(texts(18.8, Part::windows).contains("Site walkthrough, 14 Rata Street"));
  // The note sits 42 below the top once in, 47 halfway (its title moves by the same 5).
  auto in = layer(10, Part::windows);
  EXPECT_NEAR(title->box.top() - in->findText("Site walkthrough, 14 Rata Street")->box.top(), 5,
              0.01);
  // The pointer's layer draws nothing once it has faded out.
  EXPECT_TRUE(layer(4.2, Part::cursor)->shapes().empty());
  EXPECT_FALSE(layer(2.0, Part::cursor)->shapes().empty());
}

TEST_F(MeetingStepScenes, TranscriptFrameCutsExtraLinesAndNeverGrows) {
  const QString longText =
      "So the slab pour moves to Thursday. We need the revised quote by Friday. And the crane "
      "is booked for the morning, so the trucks go round the back.";
  QImage image(200, 140, QImage::Format_ARGB32);
  for (double offered : {60.0, 120.0}) {
    SCOPED_TRACE(offered);
    image.fill(Qt::black);
    QPainter p(&image);
    const QRectF frame = OnbMtgAfterContent::transcriptColumn(
        p, QRectF(10, 10, 140, offered), "Them", QColor(96, 165, 250), longText);
    p.end();
    EXPECT_DOUBLE_EQ(frame.height(), 40);
    EXPECT_DOUBLE_EQ(frame.width(), 140);
    // Text is drawn inside the frame and nothing at all below it.
    int inside = 0, below = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) > 60)
          (y >= std::ceil(frame.bottom()) ? below : inside) += 1;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(below, 0);
  }
  // An empty text reads "Listening…" at 40 %, a typed one at 70 %.
  testing::RecordingPaintDevice device(200, 140);
  QPainter p(&device);
  OnbMtgAfterContent::transcriptColumn(p, QRectF(0, 0, 140, 60), "You", Qt::green, "");
  OnbMtgAfterContent::transcriptColumn(p, QRectF(0, 70, 140, 60), "Them", Qt::blue, "So");
  p.end();
  const auto* listening = device.findText(QString::fromUtf8("Listening\u2026"));
  ASSERT_TRUE(listening);
  EXPECT_NEAR(listening->color.alphaF(), 0.4, 0.01);
  const auto* typed = device.findText("So");
  ASSERT_TRUE(typed);
  EXPECT_NEAR(typed->color.alphaF(), 0.7, 0.01);
}

TEST_F(MeetingStepScenes, AfterSceneMenuBarFollowsTheSceneTime) {
  OnboardingMeetingAfterScene scene(clock_);
  scene.resize(560, 400);
  scene.show();
  QApplication::processEvents();
  ASSERT_TRUE(scene.stage()->start());
  const TimePoint start = *scene.stage()->start();
  const std::vector<std::pair<double, QString>> names = {
      {0, "Google Chrome"},    {6.59, "Google Chrome"}, {6.6, "Orvindle"},     {18.49, "Orvindle"},
      {18.5, "Google Chrome"}, {19, "Google Chrome"},   {19 + 6.6, "Orvindle"}};
  for (const auto& [seconds, name] : names) {
    at(start, seconds);
    EXPECT_EQ(scene.stage()->appName(), name) << seconds;
  }
  // One stage, and one start, the whole time it is shown.
  scene.hide();
  scene.show();
  EXPECT_EQ(*scene.stage()->start(), start);
  EXPECT_EQ(scene.stage()->loop(), 19);
}

TEST_F(MeetingStepScenes, RecordingSceneStartsAnewOnEachModeChange) {
  OnboardingMeetingScene scene(OnboardingMeetingMode::call, clock_);
  scene.resize(560, 400);
  scene.show();
  QApplication::processEvents();
  OnbMtgStage* callStage = scene.stage();
  const TimePoint start = *callStage->start();
  EXPECT_EQ(callStage->appName(), "Google Chrome");
  at(start, 5);
  EXPECT_NEAR(callStage->sceneTime(), 5, 1e-9);
  scene.setMode(OnboardingMeetingMode::inRoom);
  QApplication::processEvents();
  OnbMtgStage* roomStage = scene.stage();
  ASSERT_TRUE(roomStage->start());
  EXPECT_EQ(*roomStage->start(), clock_.now()) << "a new stage with its own start";
  EXPECT_EQ(roomStage->sceneTime(), 0);
  EXPECT_EQ(roomStage->appName(), "Files");
  EXPECT_TRUE(roomStage->isVisible());
  EXPECT_EQ(roomStage->geometry(), scene.rect());
  at(start, 5 + 9 + 1);
  EXPECT_EQ(roomStage->appName(), "Files") << "whatever the time";
  EXPECT_NEAR(roomStage->sceneTime(), 1, 1e-9);
  // The same mode again keeps the running stage.
  scene.setMode(OnboardingMeetingMode::inRoom);
  EXPECT_EQ(scene.stage(), roomStage);
  scene.setMode(OnboardingMeetingMode::call);
  EXPECT_EQ(scene.stage()->sceneTime(), 0);
  EXPECT_EQ(scene.stage()->loop(), 9);
}

TEST_F(MeetingStepScenes, ReduceMotionShowsTheStillPictures) {
  reduceMotion_ = true;
  OnboardingMeetingScene call(OnboardingMeetingMode::call, clock_);
  OnboardingMeetingScene room(OnboardingMeetingMode::inRoom, clock_);
  OnboardingMeetingAfterScene after(clock_);
  for (QWidget* scene : std::initializer_list<QWidget*>{&call, &room, &after}) {
    scene->resize(560, 400);
    scene->show();
  }
  clock_.advanceSeconds(3.3);
  EXPECT_EQ(call.stage()->sceneTime(), 6);
  EXPECT_EQ(room.stage()->sceneTime(), 6);
  EXPECT_EQ(after.stage()->sceneTime(), 15);
  EXPECT_EQ(after.stage()->appName(), "Orvindle");
  // The after scene's still: the note with "Copied", no card, no island, no pointer.
  const QStringList still = sceneTexts(15);
  EXPECT_TRUE(still.contains("Site walkthrough, 14 Rata Street"));
  EXPECT_TRUE(still.contains("Copied"));
  for (const char* gone : {"Recording meeting", "Analysing your meeting", "Done", "12:19"})
    EXPECT_FALSE(still.contains(gone)) << gone;
  EXPECT_TRUE(layer(15, Part::cursor)->shapes().empty());
  // The recording scene's still in a call: the timer at 00:02, no card.
  testing::RecordingPaintDevice device(560, 400);
  QPainter p(&device);
  call.stage()->paintScene(p, QSizeF(560, 400));
  p.end();
  EXPECT_TRUE(device.drew("00:02"));
  EXPECT_FALSE(device.drew("Record this meeting?"));
}

TEST_F(MeetingStepScenes, EachSceneIsOneElementWithItsLabel) {
  OnboardingMeetingScene scene(OnboardingMeetingMode::call, clock_);
  QTemporaryDir keysFolder;
  SettingsStore keySettings(std::filesystem::path(keysFolder.path().toStdString()) / "keys.json");
  keySettings.set("hotkeyFnKey", std::string("XF86Fn"));
  scene.setKeySettings(keySettings);
  OnboardingMeetingAfterScene after(clock_);
  scene.show();
  after.show();
  EXPECT_EQ(spokenName(&scene), "Preview: the top centre of the screen asks to record a video "
                                "call, then shows a red dot, your level and the time");
  scene.setMode(OnboardingMeetingMode::inRoom);
  EXPECT_EQ(spokenName(&scene),
            "Preview: press Fn and M in a room and recording starts at the top centre of the "
            "screen straight away");
  EXPECT_EQ(spokenName(&after), "Preview: read the live transcript at the top centre of the "
                                "screen, then get a note with a summary, tasks and prompts for "
                                "Claude");
  for (QWidget* widget : std::initializer_list<QWidget*>{&scene, &after})
    EXPECT_EQ(spokenInside(QAccessible::queryAccessibleInterface(widget)), QStringList());
}

} // namespace
} // namespace orv

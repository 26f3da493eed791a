// Still pictures of the streak stage (midway and still), the speed stage, both card looks and
// a pill bar at 3 s, shown on a private X server. Each picture must not be blank, and the
// texts it should show are checked on a recording of the same frame. The pictures are kept in
// the test pictures' folder under "onboarding-snapshots" for looking at.
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/FittedStage.h"
#include "app/onboarding/flow/views/OnboardingCardStyle.h"
#include "app/onboarding/flow/views/PillProgressBarView.h"
#include "app/onboarding/flow/views/SpeedRaceStageView.h"
#include "app/onboarding/flow/views/StreakStageView.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QSet>

#include <filesystem>

namespace orv {
namespace {

// A dark backdrop as the onboarding has, around what it holds.
class SnapshotBackdrop : public QWidget {
public:
  explicit SnapshotBackdrop(std::function<void(QPainter&)> extra = {}) : extra_(std::move(extra)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (extra_)
      extra_(p);
  }

private:
  std::function<void(QPainter&)> extra_;
};

class StagesUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
    ReduceMotion::setReader([] { return false; });
  }
  void TearDown() override { StageDriver::setLaunchArguments({"orv_tests"}); }

  // Shows `backdrop`, saves its picture as `name` and checks it holds more than its backdrop
  // (at least `minColours` colours).
  QImage shoot(QWidget& backdrop, const std::string& name, int minColours = 20) {
    backdrop.show();
    testing::XvfbSession::waitFor([&] { return backdrop.isVisible(); });
    const QImage image = backdrop.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto folder = orv::testing::pictureFolder("onboarding-snapshots");
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2)
        colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), minColours) << name << " is blank";
    return image;
  }
  static QStringList textsOf(StageView& stage) {
    testing::RecordingPaintDevice device(int(stage.natural().width()),
                                         int(stage.natural().height()));
    QPainter p(&device);
    stage.paintStage(p, QRectF(QPointF(0, 0), stage.natural()));
    p.end();
    return device.visibleTexts();
  }
  static FittedStage* fitted(QWidget& backdrop, StageView* stage) {
    auto* fit = new FittedStage(stage->natural(), stage, &backdrop);
    fit->setGeometry(18, 18, int(stage->natural().width()), int(stage->natural().height()));
    return fit;
  }

  ManualClock clock_;
};

TEST_F(StagesUnderXvfb, StreakStageMidwayAndStill) {
  SnapshotBackdrop backdrop(
      [](QPainter& p) { OnboardingCardStyle{false}.paint(p, QRectF(0, 0, 488, 284)); });
  backdrop.resize(488, 284);
  auto* stage = new StreakStageView(clock_);
  fitted(backdrop, stage);
  clock_.advanceSeconds(0.565 * 12);
  shoot(backdrop, "streak-midway");
  const QStringList midway = textsOf(*stage);
  for (const char* text :
       {"10 days", "36", "Current streak", "Notes captured", "Two weeks, one after another."})
    EXPECT_TRUE(midway.contains(text)) << text;

  StageDriver::setLaunchArguments({"orv_tests", "--ui-snapshot"});
  stage->update();
  shoot(backdrop, "streak-still");
  const QStringList still = textsOf(*stage);
  for (const char* text :
       {"14 days", "48", "0 missed", "Forty-eight notes that would not otherwise exist."})
    EXPECT_TRUE(still.contains(text)) << text;
}

TEST_F(StagesUnderXvfb, SpeedStage) {
  SnapshotBackdrop backdrop(
      [](QPainter& p) { OnboardingCardStyle{false}.paint(p, QRectF(0, 0, 488, 276)); });
  backdrop.resize(488, 276);
  auto* stage = new SpeedRaceStageView(162, 40, clock_);
  fitted(backdrop, stage);
  backdrop.show();
  clock_.advanceSeconds(0.6); // the bars have grown
  shoot(backdrop, "speed");
  const QStringList texts = textsOf(*stage);
  for (const char* text : {"4x faster", "Speaking against typing", "162 wpm", "40 wpm",
                           "The same sixty words: 22 seconds spoken, 90 seconds typed."})
    EXPECT_TRUE(texts.contains(text)) << text;
}

TEST_F(StagesUnderXvfb, BothCardLooksAndABarAtThreeSeconds) {
  SnapshotBackdrop cards([](QPainter& p) {
    OnboardingCardStyle{false}.paint(p, QRectF(16, 16, 200, 90));
    OnboardingCardStyle{true}.paint(p, QRectF(232, 16, 200, 90));
  });
  cards.resize(448, 122);
  const QImage image = shoot(cards, "cards");
  // The selected card's border is the accent; the plain one's is faint white.
  const QColor selected = QColor::fromRgb(image.pixel(232 + 100, 16));
  EXPECT_GT(selected.green(), 150);
  EXPECT_GT(selected.green(), selected.blue() + 60);
  const QColor plain = QColor::fromRgb(image.pixel(16 + 100, 16));
  EXPECT_LT(plain.green(), 80);

  SnapshotBackdrop backdrop;
  backdrop.resize(120, 24);
  auto* bar = new PillProgressBarView(true, 3, QColor::fromRgbF(1, 1, 1, 0.18f), clock_, &backdrop);
  bar->setGeometry(10, 8, 100, 8);
  backdrop.show();
  clock_.advanceSeconds(3);
  bar->setActive(true);
  const_cast<PillProgressBar&>(bar->bar()).tick(clock_.now());
  EXPECT_NEAR(bar->bar().fill(), 0.87, 0.001);
  const QImage barImage = shoot(backdrop, "bar-3s", 3);
  // Lime up to 87 % of the width, the track after it.
  EXPECT_GT(QColor::fromRgb(barImage.pixel(10 + 80, 12)).green(), 150);
  EXPECT_LT(QColor::fromRgb(barImage.pixel(10 + 95, 12)).green(), 100);
}

} // namespace
} // namespace orv

#pragma once

#include "app/onboarding/scenes/OnbMtgPart.h"
#include "app/onboarding/scenes/views/OnbMtgDrawing.h"
#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"
#include "base/Clock.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace orv {

// The looping stage of the meeting scenes: the drawn Mac with the notch, whose four layers the
// content draws for one scene time t. t = (now − start) mod `loop` on the injected clock,
// `start` being taken when the stage is first shown and never again; under reduce motion t is
// `staticT` and nothing ticks. While shown it repaints on the shared frame timer, recomputing
// every layer from t. One element for assistive technology; it takes no pointer input.
class OnbMtgStage : public QWidget {
public:
  using AppName = std::function<QString(double t)>;
  using Content = std::function<OnbMtgDrawing(double t, OnbMtgPart part)>;

  OnbMtgStage(double loop, double staticT, AppName appName, Content content, Clock& clock,
              QWidget* parent = nullptr);
  ~OnbMtgStage() override;

  double loop() const { return loop_; }
  double staticT() const { return staticT_; }
  const std::optional<TimePoint>& start() const { return start_; }
  // The scene time for `elapsed` seconds since the start: the remainder by `loop`.
  static double sceneTime(double elapsed, double loop);
  // The scene time now (0 before the stage was first shown); staticT under reduce motion.
  double sceneTime() const;
  // The application the menu bar names now.
  QString appName() const;
  const OnbMtgIsland* islandNow() const;
  const OnboardingNotchIsland* island() const { return island_ ? &*island_ : nullptr; }

  // The whole picture for a box of `size` at the painter's origin.
  void paintScene(QPainter& painter, const QSizeF& size);
  // The desktop canvas's four layers at scene time t (canvas points, 760 × 493.24), the island
  // drawn settled; for pictures and measurements without a stage.
  static void paintLayers(QPainter& canvas, double t, const Content& content);

  QSize sizeHint() const override { return {560, 400}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  bool isMoving() const;
  void updateIsland(const std::optional<OnbMtgIsland>& wanted, TimePoint now);

  double loop_;
  double staticT_;
  AppName appName_;
  Content content_;
  Clock& clock_;
  std::optional<TimePoint> start_;
  std::optional<OnboardingNotchIsland> island_;
  std::optional<OnbMtgIsland> islandNow_;
};

} // namespace orv

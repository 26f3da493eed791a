#pragma once

#include "app/onboarding/flow/PlacementDemoLoop.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"

#include <QPointer>
#include <QWidget>

namespace orv {

class DictationPlacementScene;
class SettingsStore;

// The placement step's stage: the placement scene playing one scripted take over and over
// (listening with a synthetic level, writing, the result landing). Each cycle gets a fresh
// scene; the scene follows the placement setting, so a choice on the page shows at once. The
// loop runs while the stage is shown and ends when it is hidden.
class PlacementDemoStage : public QWidget {
public:
  PlacementDemoStage(SettingsStore& settings, Clock& clock = Clock::system(),
                     Executor& main = MainExecutor::shared(), QWidget* parent = nullptr);
  ~PlacementDemoStage() override;

  const PlacementDemoLoop::State& state() const { return loop_.state(); }
  bool isRunning() const { return loop_.isRunning(); }
  DictationPlacementScene* scene() const { return scene_; }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void apply(const PlacementDemoLoop::State& state);
  void makeScene();

  SettingsStore& settings_;
  Clock& clock_;
  Executor& main_;
  PlacementDemoLoop loop_;
  QPointer<DictationPlacementScene> scene_;
  int sceneCycle_ = 0;
};

} // namespace orv

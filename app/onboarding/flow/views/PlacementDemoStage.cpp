/*
 * Plays a looping demo by passing each state from loop_ to a child scene. The loop runs only
 * between show and hide events. When a state brings a new cycle number, the scene is replaced by a
 * new one before the level and flags are set, so nothing carries over from the last cycle.
 */
#include "app/onboarding/flow/views/PlacementDemoStage.h"

#include "app/onboarding/flow/PlacementSceneGeometry.h"
#include "app/onboarding/flow/views/DictationPlacementScene.h"
#include "platform/screens/ReduceMotion.h"

namespace orv {

PlacementDemoStage::PlacementDemoStage(SettingsStore& settings, Clock& clock, Executor& main,
                                       QWidget* parent)
    : QWidget(parent), settings_(settings), clock_(clock), main_(main),
      loop_(
          clock, main, [] { return ReduceMotion::isOn(); },
          [this](const PlacementDemoLoop::State& state) { apply(state); }) {
  makeScene();
}

PlacementDemoStage::~PlacementDemoStage() {
  loop_.stop();
}

void PlacementDemoStage::makeScene() {
  // The first call comes from the constructor, when there is no scene yet; deleting null does
  // nothing.
  delete scene_.data();
  scene_ = new DictationPlacementScene(0, false, false, PlacementSceneGeometry::sampleSentence,
                                       false, std::nullopt, false, settings_, clock_, main_, this);
  // A scene made in mid-loop gets no resize event from its parent and is not shown by itself, so
  // both are done here.
  scene_->setGeometry(rect());
  scene_->show();
  // Remembered so that apply() rebuilds the scene once per cycle and not for every state.
  sceneCycle_ = loop_.state().cycle;
}

void PlacementDemoStage::apply(const PlacementDemoLoop::State& state) {
  if (state.cycle != sceneCycle_)
    makeScene(); // a new cycle: the scene starts again from idle
  scene_->setLevel(state.level);
  scene_->setFlags(state.isLive, state.isProcessing);
}

void PlacementDemoStage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  loop_.start();
}

void PlacementDemoStage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  loop_.stop();
}

void PlacementDemoStage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (scene_)
    scene_->setGeometry(rect());
}

} // namespace orv

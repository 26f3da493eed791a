#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/onboarding/flow/DictationPlacement.h"
#include "app/onboarding/flow/DictationPlacementStage.h"
#include "app/onboarding/flow/PlacementTake.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/WordEnds.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QTimer;

namespace orv {

class NotchIslandReplica;
class SettingsStore;

// The animated preview that teaches where dictation shows: a drawn laptop with a chat window.
// While the owner says the user speaks, the camera zooms on the notch (or the bottom pill), the
// pill listens with the level, the words are typed into the chat field, then the pill writes,
// ticks and settles. The placement follows "dictationPlacement" unless one is forced; with
// `holdsCamera` the camera stays still. Reduce motion keeps the camera still and shows the
// whole text at once.
class DictationPlacementScene : public QWidget {
public:
  using Stage = DictationPlacementStage;

  DictationPlacementScene(double level, bool isLive, bool isProcessing, QString resultText,
                          bool showsChoice, std::optional<DictationPlacement> forcedPlacement,
                          bool holdsCamera, SettingsStore& settings, Clock& clock = Clock::system(),
                          Executor& main = MainExecutor::shared(), QWidget* parent = nullptr);
  ~DictationPlacementScene() override;

  void setLevel(double level);
  // Only a change of the pair restarts the take.
  void setFlags(bool isLive, bool isProcessing);

  Stage stage() const { return take_.stage(); }
  double elapsed() const { return take_.elapsed(); }
  DictationPlacement placement() const;
  std::size_t wordsShown() const;
  const WordEnds& words() const { return words_; }
  // The camera as it stands now.
  double zoomScale() const;
  double zoomOffset() const;
  static QString accessibilityLabel(DictationPlacement placement);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void onTakeChange();
  void onPlacementChange();
  bool isMoving() const;
  void paintPlacementLayer(QPainter& p, TimePoint now);
  void paintPill(QPainter& p, TimePoint now);
  void paintChat(QPainter& canvas, const AppScreenState& state, double unit);

  double level_;
  bool isLive_, isProcessing_;
  bool showsChoice_;
  std::optional<DictationPlacement> forced_;
  bool holdsCamera_;
  SettingsStore& settings_;
  int observer_ = -1;
  Clock& clock_;
  WordEnds words_;
  PlacementTake take_;
  DictationPlacement shownPlacement_;
  AnimatedValue zoom_{0}, pillMix_{0}, pillActive_{0};
  MiniWaveformLevels pillLevels_;
  NotchIslandReplica* replica_;
  QTimer* caret_;
  // The chat window drawn once per state at the sharpest zoom and scaled: the mock screen is
  // by far the costliest layer and changes only a few times a second.
  QImage chatPicture_;
  AppScreenState chatState_;
};

} // namespace orv

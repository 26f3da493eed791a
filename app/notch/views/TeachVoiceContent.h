#pragma once

#include "app/dictation/take/views/PanelHitTargetSource.h"
#include "app/notch/NotchMomentModel.h"

#include <QRectF>
#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace orv {

class HotkeyNames;
class NotchMomentController;

// The teach card's content: a sample area (editor, placeholder, drop target), the status line,
// Paste and "Learn my voice"; the reading and done views while the model says so. Escape
// closes, Ctrl+Return learns, Return on the done view closes. Its drawn buttons (Close, Paste,
// "Learn my voice", Done) are hit targets with accessible names; the editor is a real widget.
class TeachVoiceContent : public QWidget, public PanelHitTargetSource {
  Q_OBJECT
public:
  TeachVoiceContent(NotchMomentController& controller, Clock& clock, Executor& main,
                    std::function<std::optional<std::string>()> pasteboard, QWidget* parent);
  void modelChanged();
  // The done view's two lines: a voice is promised only when a language model read the sample.
  static std::string doneTitle(const VoiceSampleImporter::Outcome& outcome);
  static std::string doneDetail(const VoiceSampleImporter::Outcome& outcome,
                                const HotkeyNames& keys);
  void paste();
  // Runs what a key does in the card; false when it does nothing here.
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);
  // Asks for the editor's focus 0.3 s after the card comes on screen.
  void cardShown();
  QPlainTextEdit* editor() const { return editor_; }
  QRectF learnRect() const { return learnRect_; }
  QRectF pasteRect() const { return pasteRect_; }
  QRectF closeRect() const { return closeRect_; }
  QRectF doneRect() const { return doneRect_; }
  QRectF sampleRect() const;
  const std::vector<PanelHitTarget>& hitTargets() const override { return targets_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool showsSample() const;
  void focusEditorIfWanted();
  void layoutEditor();
  // Places the drawn buttons of the current state and makes them the hit targets.
  void layoutControls();
  void paintSample(QPainter& p);
  void paintReading(QPainter& p, double t);
  void paintDone(QPainter& p, double t);

  NotchMomentController& controller_;
  NotchMomentModel& model_;
  Clock& clock_;
  Executor& main_;
  std::function<std::optional<std::string>()> pasteboard_;
  QPlainTextEdit* editor_;
  NotchMomentModel::TeachState::Kind shownKind_ = NotchMomentModel::TeachState::Kind::idle;
  TimePoint stateStart_;
  uint64_t focusGeneration_ = 0;
  bool syncing_ = false;
  bool wantsEditorFocus_ = false;
  QRectF learnRect_, pasteRect_, closeRect_, doneRect_;
  std::vector<PanelHitTarget> targets_;
};

} // namespace orv

#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace orv {

class DesignAlert;
class FullScreenRecordingFlow;
class RecordingActionButton;
class RecordingIconButton;

// The done face: close button, formatting toolbar and menu; the title field (only when the
// finished recording has a title, an empty one included); the editor; and the actions row
// (calendar only with "calendarPluginEnabled", Copy, Save). Bound to the flow both ways.
class FinishedRecordingEditor : public QWidget {
public:
  explicit FinishedRecordingEditor(FullScreenRecordingFlow& flow, QWidget* parent = nullptr);
  ~FinishedRecordingEditor() override;

  // Takes the flow's state into the controls.
  void refresh();

  RecordingIconButton* closeButton() const { return close_; }
  // The six formatting buttons in toolbar order.
  const std::vector<RecordingIconButton*>& formatButtons() const { return formats_; }
  RecordingIconButton* menuButton() const { return more_; }
  QMenu* menu() const { return menu_; }
  QLineEdit* titleField() const { return title_; }
  QPlainTextEdit* editor() const { return editor_; }
  RecordingActionButton* customiseButton() const { return customise_; }
  RecordingActionButton* calendarButton() const { return calendar_; }
  RecordingActionButton* copyButton() const { return copy_; }
  RecordingActionButton* saveButton() const { return save_; }
  // The action buttons now offered, in order.
  std::vector<RecordingActionButton*> shownActions() const;

private:
  QPointer<DesignAlert> question_; // the discard question it asked, while it is open
  QWidget* makeHeader();
  QWidget* makeToolbar();
  QWidget* makeActions();
  void rebuildMenu();

  FullScreenRecordingFlow& flow_;
  RecordingIconButton* close_ = nullptr;
  std::vector<RecordingIconButton*> formats_;
  RecordingIconButton* more_ = nullptr;
  QMenu* menu_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  RecordingActionButton* customise_ = nullptr;
  RecordingActionButton* calendar_ = nullptr;
  RecordingActionButton* copy_ = nullptr;
  RecordingActionButton* save_ = nullptr;
  bool refreshing_ = false;
};

} // namespace orv

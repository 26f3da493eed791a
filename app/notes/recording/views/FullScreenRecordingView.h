#pragma once

#include "app/backend/Note.h"
#include "app/backend/PocketType.h"
#include "app/notes/recording/RecordingState.h"
#include "app/notes/recording/views/RecordingScreenServices.h"
#include "base/Clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace orv {

class AppState;
class CalendarEventSheet;
class DesignAlert;
class CalendarService;
class CustomiseSheet;
class Executor;
class FinishedRecordingEditor;
class FullScreenRecordingFlow;
class MacVoiceWaveformView;
class Pasteboard;
class RecordingDimmingLayer;
class RecordingStartIndicator;
class SettingsStore;
class TemplateManager;
class TranscriptionProgressRing;

// The screen that takes over the main window while the user records a longer dictation: the
// surface as a backdrop (a click on an empty spot closes the screen), one face per recording
// state, the calendar overlay and the save alert. Its logic is the FullScreenRecordingFlow.
class FullScreenRecordingView : public QWidget {
public:
  struct Environment {
    Clock& clock;
    Executor& main;
    SettingsStore& settings;
    CalendarService* calendarService = nullptr; // for the calendar overlay
    TemplateManager* templateManager = nullptr; // the customise sheet's; the shared one when none
  };

  // Over a flow the caller keeps alive for the view's lifetime.
  FullScreenRecordingView(FullScreenRecordingFlow& flow, Environment environment,
                          QWidget* parent = nullptr);
  // Over the application's recorder, transcription manager, calendar, backend and notes cache.
  FullScreenRecordingView(const RecordingScreenServices& services, AppState& appState,
                          PocketType pocketType, std::function<void()> onDismiss,
                          std::function<void(const Note&)> onSaveNote, QWidget* parent = nullptr);
  ~FullScreenRecordingView() override;

  FullScreenRecordingFlow& flow() { return flow_; }

  QWidget* face(RecordingState::Kind kind) const;
  QWidget* currentFace() const;
  static constexpr int faceFadeMilliseconds = 200;
  RecordingStartIndicator* startIndicator() const { return startIndicator_; }
  QLabel* timerLabel() const { return timer_; }
  QAbstractButton* stopButton() const { return stop_; }
  QAbstractButton* recordingCloseButton() const { return recordingClose_; }
  QAbstractButton* processingCloseButton() const { return processingClose_; }
  QScrollArea* liveArea() const { return liveArea_; }
  QLabel* liveText() const { return liveText_; }
  MacVoiceWaveformView* waveform() const { return waveform_; }
  TranscriptionProgressRing* ring() const { return ring_; }
  QLabel* errorMessage() const { return errorMessage_; }
  QPushButton* tryAgainButton() const { return tryAgain_; }
  QPushButton* retryTranscriptionButton() const { return retry_; }
  QPushButton* errorCloseButton() const { return errorClose_; }
  FinishedRecordingEditor* finishedEditor() const { return editor_; }
  RecordingDimmingLayer* calendarDimming() const { return calendarDim_; }
  CalendarEventSheet* calendarSheet() const { return calendarSheet_; }
  RecordingDimmingLayer* customiseDimming() const { return customiseDim_; }
  CustomiseSheet* customiseSheet() const { return customiseSheet_; }
  // The alert of a failed save, and of a failed calendar search or re-formatting.
  QWidget* saveAlert() const { return alert_; }
  QPushButton* saveAlertButton() const { return alertOk_; }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  // Changes are animated while the screen is shown and motion is not reduced.
  bool animates() const;
  struct Owned;
  FullScreenRecordingView(std::unique_ptr<Owned> owned, Environment environment, QWidget* parent);

  void build();
  QWidget* makeStartingFace();
  QWidget* makeRecordingFace();
  QWidget* makeProcessingFace();
  QWidget* makeErrorFace();
  void makeSaveAlert();
  void refresh();
  void syncCalendarOverlay();
  void syncCustomiseOverlay();
  void placeOverlays();
  // Runs `close` on the flow, after the discard question when closing would lose a recording.
  void closeAfterAsking(void (FullScreenRecordingFlow::*close)());

  std::unique_ptr<Owned> owned_;   // the services, adapters and flow of the application's screen
  QPointer<DesignAlert> question_; // the discard question it asked, while it is open
  FullScreenRecordingFlow& flow_;
  Environment env_;
  int observer_ = 0;
  bool appeared_ = false;

  QStackedWidget* faces_ = nullptr;
  QWidget* starting_ = nullptr;
  QWidget* recording_ = nullptr;
  QWidget* processing_ = nullptr;
  QWidget* error_ = nullptr;
  RecordingStartIndicator* startIndicator_ = nullptr;
  QLabel* timer_ = nullptr;
  QAbstractButton* stop_ = nullptr;
  QAbstractButton* recordingClose_ = nullptr;
  QAbstractButton* processingClose_ = nullptr;
  QScrollArea* liveArea_ = nullptr;
  QLabel* liveText_ = nullptr;
  MacVoiceWaveformView* waveform_ = nullptr;
  TranscriptionProgressRing* ring_ = nullptr;
  QLabel* errorMessage_ = nullptr;
  QPushButton* tryAgain_ = nullptr;
  QPushButton* retry_ = nullptr;
  QPushButton* errorClose_ = nullptr;
  FinishedRecordingEditor* editor_ = nullptr;
  RecordingDimmingLayer* calendarDim_ = nullptr;
  QWidget* calendarFrame_ = nullptr;
  CalendarEventSheet* calendarSheet_ = nullptr;
  RecordingDimmingLayer* customiseDim_ = nullptr;
  QWidget* customiseFrame_ = nullptr;
  CustomiseSheet* customiseSheet_ = nullptr;
  RecordingDimmingLayer* alertDim_ = nullptr;
  QWidget* alert_ = nullptr;
  QLabel* alertHeading_ = nullptr;
  QLabel* alertText_ = nullptr;
  QPushButton* alertOk_ = nullptr;
};

} // namespace orv

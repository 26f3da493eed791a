/*
 * Presents one recording from microphone start to the saved note, with the flow holding the state
 * and this view mirroring it. build() makes the five faces once and subscribes to the flow; each
 * notification then runs refresh(), which picks the face, updates the controls, and opens or
 * removes the calendar and customise overlays. Input goes the other way, as calls on the flow,
 * whose next notification changes the screen. The close buttons and backdrop clicks pass through
 * closeAfterAsking, which can put a question first. The first showEvent starts the flow.
 */
#include "app/notes/recording/views/FullScreenRecordingView.h"

#include "app/design/views/DesignAlert.h"
#include "app/notes/recording/UnfinishedRecordingStore.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/dictation/take/views/WidgetFade.h"
#include "app/integrations/CalendarService.h"
#include "app/integrations/views/CalendarEventSheet.h"
#include "app/notes/recording/AudioRecorderFlowRecorder.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "app/notes/recording/ManagerFlowTranscriber.h"
#include "app/notes/recording/ServiceFlowCalendar.h"
#include "app/notes/recording/views/CustomiseSheet.h"
#include "app/notes/recording/views/FinishedRecordingEditor.h"
#include "app/notes/recording/views/MacVoiceWaveformView.h"
#include "app/notes/recording/views/RecordingDimmingLayer.h"
#include "app/notes/recording/views/RecordingDiscardQuestion.h"
#include "app/notes/recording/views/RecordingIconButton.h"
#include "app/notes/recording/views/RecordingPalette.h"
#include "app/notes/recording/views/RecordingStartIndicator.h"
#include "app/notes/recording/views/TranscriptionProgressRing.h"
#include "app/state/AppState.h"
#include "base/DurationText.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/screens/ReduceMotion.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {
namespace {

// Marks a widget as empty screen: a click on it reaches the backdrop.
template <class W> W* backdrop(W* widget) {
  // mousePressEvent looks this property up by name, so a container made without it counts as
  // content and blocks closing by click. The widget is returned so that the call can wrap a new
  // expression.
  widget->setProperty("recordingBackdrop", true);
  return widget;
}

// The red stop button: a 72-point circle with a white rounded square.
class StopButton : public QAbstractButton {
public:
  explicit StopButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(72, 72);
    setAccessibleName("Stop recording");
    setCursor(Qt::PointingHandCursor);
    // A button with keyboard focus is pressed by the space bar; without focus, a stray key press
    // cannot stop the recording.
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor red = RecordingPalette::resolve(RecordingPalette::red, *this);
    if (isDown())
      red = red.darker(115);
    p.setBrush(red);
    p.drawEllipse(QRectF(rect()));
    p.setBrush(Qt::white);
    // The square is centred in the 72-point circle: (72 - 26) / 2 = 23.
    p.drawRoundedRect(QRectF(23, 23, 26, 26), 6, 6);
  }
};

// The error face's 120-point red circle with the warning symbol.
class ErrorBadge : public QWidget {
public:
  explicit ErrorBadge(QWidget* parent) : QWidget(parent) { setFixedSize(120, 120); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(RecordingPalette::resolve(RecordingPalette::red, *this, 0.08));
    p.drawEllipse(QRectF(rect()));
    SymbolGlyph::draw(p, "exclamationmark.triangle.fill", QRectF(rect()), 44, QFont::Normal,
                      RecordingPalette::resolve(RecordingPalette::red, *this));
  }
};

// Sets the font only; the colour is left to setInk.
QLabel* textLabel(const QString& text, double points, QFont::Weight weight, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(RecordingPalette::font(points, weight));
  return label;
}

// The colour is resolved for the widget's present appearance, so repeated calls also follow a
// change between light and dark. The early return avoids setting a palette, and the repaint that
// brings, when nothing changed.
void setInk(QWidget* widget, const PaletteColor& colour) {
  const QColor ink = RecordingPalette::resolve(colour, *widget);
  if (widget->palette().color(QPalette::WindowText) == ink)
    return; // refreshed 30 times a second while recording
  QPalette p = widget->palette();
  p.setColor(QPalette::WindowText, ink);
  p.setColor(QPalette::ButtonText, ink);
  widget->setPalette(p);
}

} // namespace

// What the application's screen owns: the adapters over the application's services and the flow.
struct FullScreenRecordingView::Owned {
  // The flow's environment is built with this pasteboard. Members are destroyed in reverse order,
  // so declaring the flow after it makes the flow go first.
  QtPasteboard pasteboard;
  std::unique_ptr<FullScreenRecordingFlow> flow;
};

// The flow is borrowed here and must outlive the view, whose destructor still calls it to stop
// observing.
FullScreenRecordingView::FullScreenRecordingView(FullScreenRecordingFlow& flow,
                                                 Environment environment, QWidget* parent)
    : QWidget(parent), flow_(flow), env_(environment) {
  build();
}

// flow_ is bound through owned_, because the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so owned_ has to be declared ahead of flow_.
FullScreenRecordingView::FullScreenRecordingView(std::unique_ptr<Owned> owned,
                                                 Environment environment, QWidget* parent)
    : QWidget(parent), owned_(std::move(owned)), flow_(*owned_->flow), env_(environment) {
  build();
}

// The reference to the flow must be bound at initialisation, so a lambda called on the spot builds
// the services' adapters and the flow first, and the constructor above takes them over. The
// address of the calendar service is kept in the environment, so the services must outlive the
// screen.
FullScreenRecordingView::FullScreenRecordingView(const RecordingScreenServices& services,
                                                 AppState& appState, PocketType pocketType,
                                                 std::function<void()> onDismiss,
                                                 std::function<void(const Note&)> onSaveNote,
                                                 QWidget* parent)
    : FullScreenRecordingView(
          [&] {
            auto owned = std::make_unique<Owned>();
            // A pointer is copied into the lambda below, which asks for the user each time it is
            // called and so sees a later sign-in or sign-out. The application state must therefore
            // outlive the flow.
            AppState* state = &appState;
            FullScreenRecordingFlow::Environment env{
                std::make_shared<AudioRecorderFlowRecorder>(
                    services.audioRecorder,
                    [] { return AudioInputDeviceManager::shared().audioSystem().accessGranted(); }),
                std::make_shared<ManagerFlowTranscriber>(services.transcriptionManager,
                                                         services.speechRecognition),
                std::make_shared<ServiceFlowCalendar>(services.calendarService,
                                                      services.voiceService),
                services.apiClient,
                services.notesCache,
                [state] { return state->user(); },
                owned->pasteboard,
                SettingsStore::standard(),
                Clock::system(),
                MainExecutor::shared(),
                CorrectionLearningService::ownBundleIdentifier(),
                {},
                services.voiceService.get(),
                UnfinishedRecordingStore::defaultRoot()};
            owned->flow = std::make_unique<FullScreenRecordingFlow>(
                std::move(env), pocketType, std::move(onDismiss), std::move(onSaveNote));
            return owned;
          }(),
          Environment{Clock::system(), MainExecutor::shared(), SettingsStore::standard(),
                      &services.calendarService},
          parent) {}

FullScreenRecordingView::~FullScreenRecordingView() {
  // Comes first, so that the flow cannot call refresh() on a half-destroyed view. An owned flow is
  // still alive here, as members are destroyed after this body.
  flow_.stopObserving(observer_);
  // The screen went away by itself (a quit saved the recording): an open question goes too.
  // Only through its own pointer: the window may be tearing its children down by now.
  if (question_) {
    question_->hide();
    question_->deleteLater();
  }
}

// The order matters: refresh() touches controls of every face and the alert without null checks,
// so all of them have to exist before the view starts observing.
void FullScreenRecordingView::build() {
  setAttribute(Qt::WA_StyledBackground, false);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  faces_ = backdrop(new QStackedWidget(this));
  column->addWidget(faces_);
  starting_ = makeStartingFace();
  recording_ = makeRecordingFace();
  processing_ = makeProcessingFace();
  editor_ = new FinishedRecordingEditor(flow_, faces_);
  error_ = makeErrorFace();
  // The cast gives the list a single element type, since the editor's pointer has its own class.
  // The stack takes over each face as its parent.
  for (QWidget* face : {starting_, recording_, processing_, static_cast<QWidget*>(editor_), error_})
    faces_->addWidget(face);
  makeSaveAlert();
  observer_ = flow_.observe([this] { refresh(); });
  // Takes in the state the flow already has, without waiting for its next change.
  refresh();
}

QWidget* FullScreenRecordingView::makeStartingFace() {
  auto* face = backdrop(new QWidget(this));
  auto* column = new QVBoxLayout(face);
  column->setSpacing(16);
  column->addStretch(1);
  auto* label = textLabel("Initialising microphone...", 14, QFont::Normal, face);
  setInk(label, RecordingPalette::textSecondary);
  // The indicator is handed the label, so the label is created first although it sits below the
  // indicator.
  startIndicator_ = new RecordingStartIndicator(env_.clock, label, face);
  column->addWidget(startIndicator_, 0, Qt::AlignHCenter);
  column->addWidget(label, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return face;
}

QWidget* FullScreenRecordingView::makeRecordingFace() {
  auto* face = backdrop(new QWidget(this));
  auto* column = new QVBoxLayout(face);
  column->setContentsMargins(0, 0, 0, 40);
  column->setSpacing(0);

  auto* header = backdrop(new QWidget(face));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(32, 24, 32, 0);
  recordingClose_ = new RecordingIconButton("xmark", 14, QFont::Medium,
                                            RecordingIconButton::Shape::circle, header);
  recordingClose_->setAccessibleName("Close");
  // The member pointer names the closing that runs once the question, if there is one, has been
  // answered.
  connect(recordingClose_, &QAbstractButton::clicked, this,
          [this] { closeAfterAsking(&FullScreenRecordingFlow::cancelAndDismiss); });
  row->addWidget(recordingClose_);
  row->addStretch(1);
  timer_ = textLabel("0:00", 28, QFont::DemiBold, header);
  timer_->setFont(RecordingPalette::font(28, QFont::DemiBold, true));
  row->addWidget(timer_);
  row->addStretch(1);
  row->addSpacing(28); // balances the close button
  column->addWidget(header);
  column->addStretch(1);

  // The waveform fetches the level itself through this callback, so refresh() does not have to
  // push it.
  waveform_ = new MacVoiceWaveformView([this] { return flow_.displayedLevel(); }, env_.clock,
                                       MacVoiceWaveformView::Metrics{}, face);
  // The glow is 200 points high, taller than the waveform's 160-point frame, and not cut off.
  waveform_->setFixedHeight(200);
  auto* waveRow = new QHBoxLayout;
  waveRow->setContentsMargins(24, 0, 24, 0);
  waveRow->addWidget(waveform_);
  column->addLayout(waveRow);

  liveArea_ = new QScrollArea(face);
  liveArea_->setFrameStyle(QFrame::NoFrame);
  liveArea_->setWidgetResizable(true);
  // Up to 80 points the area can grow with the text; longer text scrolls.
  liveArea_->setMaximumHeight(80);
  liveArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  liveArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The selector also reaches the viewport's child, which is the label, so the screen's own fill
  // shows behind the text.
  liveArea_->setStyleSheet(
      "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  liveText_ = textLabel("", 14, QFont::Normal, liveArea_);
  liveText_->setWordWrap(true);
  liveText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  liveArea_->setWidget(liveText_);
  auto* liveRow = new QHBoxLayout;
  liveRow->setContentsMargins(24, 0, 24, 0);
  liveRow->addWidget(liveArea_);
  column->addLayout(liveRow);
  column->addStretch(1);

  stop_ = new StopButton(face);
  connect(stop_, &QAbstractButton::clicked, this, [this] { flow_.stopRecording(); });
  column->addWidget(stop_, 0, Qt::AlignHCenter);
  return face;
}

// Leaving here cancels, as it does on the recording face. The ring's progress is driven by the
// clock it is given, and refresh() only tells it whether the transcription is complete.
QWidget* FullScreenRecordingView::makeProcessingFace() {
  auto* face = backdrop(new QWidget(this));
  auto* column = new QVBoxLayout(face);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = backdrop(new QWidget(face));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(32, 24, 32, 0);
  processingClose_ = new RecordingIconButton("xmark", 14, QFont::Medium,
                                             RecordingIconButton::Shape::circle, header);
  processingClose_->setAccessibleName("Close");
  connect(processingClose_, &QAbstractButton::clicked, this,
          [this] { closeAfterAsking(&FullScreenRecordingFlow::cancelAndDismiss); });
  row->addWidget(processingClose_);
  // With nothing else in the row, the stretch holds the close button at the left edge.
  row->addStretch(1);
  column->addWidget(header);
  column->addStretch(1);
  ring_ = new TranscriptionProgressRing(env_.clock, 208, 13, face);
  column->addWidget(ring_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return face;
}

QWidget* FullScreenRecordingView::makeErrorFace() {
  auto* face = backdrop(new QWidget(this));
  auto* column = new QVBoxLayout(face);
  column->setSpacing(20);
  column->addStretch(1);
  column->addWidget(new ErrorBadge(face), 0, Qt::AlignHCenter);
  auto* heading = textLabel("Something went wrong", 18, QFont::DemiBold, face);
  setInk(heading, RecordingPalette::textPrimary);
  column->addWidget(heading, 0, Qt::AlignHCenter);
  errorMessage_ = textLabel("", 14, QFont::Normal, face);
  errorMessage_->setWordWrap(true);
  errorMessage_->setAlignment(Qt::AlignCenter);
  errorMessage_->setFixedWidth(400); // lines of at most 400 points, each centred
  setInk(errorMessage_, RecordingPalette::textSecondary);
  column->addWidget(errorMessage_, 0, Qt::AlignHCenter);

  auto* buttons = backdrop(new QWidget(face));
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  const QString accent = RecordingPalette::resolve(RecordingPalette::accent, *this).name();
  // The plain name() drops the alpha channel, so the hairline is written in the ARGB form to keep
  // its transparency in the style sheet.
  const QString hairline =
      RecordingPalette::resolve(RecordingPalette::cardBorder, *this).name(QColor::HexArgb);
  const QString secondary =
      RecordingPalette::resolve(RecordingPalette::textSecondary, *this).name();
  const QString filled = "QPushButton { background: " + accent +
                         "; color: black; border: none; border-radius: 6px; padding: 8px 24px; "
                         "font-weight: 600; font-size: 14px; }";
  const QString outlined = "QPushButton { background: transparent; color: " + secondary +
                           "; border: 1px solid " + hairline +
                           "; border-radius: 6px; padding: 8px 24px; font-size: 14px; }";
  tryAgain_ = new QPushButton("Try Again", buttons);
  tryAgain_->setStyleSheet(filled);
  // Starts a new recording, while the next button only repeats the transcription. refresh() shows
  // that one just when the flow says a retry is possible.
  connect(tryAgain_, &QPushButton::clicked, this, [this] { flow_.startRecording(); });
  retry_ = new QPushButton("Retry transcription", buttons);
  retry_->setStyleSheet(filled);
  connect(retry_, &QPushButton::clicked, this, [this] { flow_.retryTranscription(); });
  errorClose_ = new QPushButton("Close", buttons);
  errorClose_->setStyleSheet(outlined);
  // This face closes through its own flow method, not through the cancelling one used while
  // recording and processing.
  connect(errorClose_, &QPushButton::clicked, this,
          [this] { closeAfterAsking(&FullScreenRecordingFlow::closeFromErrorFace); });
  // Sets the order from left to right, which differs from the order of creation. When the retry
  // button is hidden, the row closes up around the other two.
  for (auto* button : {retry_, tryAgain_, errorClose_}) {
    button->setCursor(Qt::PointingHandCursor);
    row->addWidget(button);
  }
  column->addWidget(buttons, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return face;
}

// The layer and the panel are children of the view and not of a face, so one alert serves
// whichever face is showing.
void FullScreenRecordingView::makeSaveAlert() {
  // The callback is empty, whereas the layers behind the two sheets are given one that dismisses
  // their sheet.
  alertDim_ = new RecordingDimmingLayer({}, this);
  alert_ = new QWidget(this);
  alert_->setObjectName("recordingSaveAlert");
  alert_->setAttribute(Qt::WA_StyledBackground, true);
  const QString fill = RecordingPalette::resolve(RecordingPalette::fieldFill, *this).name();
  // Selecting by object name keeps the fill and the rounded corners off the labels and the button
  // inside.
  alert_->setStyleSheet("#recordingSaveAlert { background: " + fill + "; border-radius: 14px; }");
  auto* column = new QVBoxLayout(alert_);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(12);
  alertHeading_ = textLabel("Failed to save note", 18, QFont::DemiBold, alert_);
  alertHeading_->setObjectName("alertHeading");
  alertHeading_->setWordWrap(true);
  setInk(alertHeading_, RecordingPalette::textPrimary);
  column->addWidget(alertHeading_);
  alertText_ = textLabel("", 14, QFont::Normal, alert_);
  alertText_->setObjectName("alertText");
  alertText_->setWordWrap(true);
  setInk(alertText_, RecordingPalette::textSecondary);
  column->addWidget(alertText_);
  alertOk_ = new QPushButton("OK", alert_);
  // One alert at a time: a failed save first, then a failed action of the finished face.
  connect(alertOk_, &QPushButton::clicked, this, [this] {
    // Must test in the same order as refresh(), or OK would clear a message other than the one on
    // show. With both failures pending, the first press clears the save failure and the second the
    // action failure.
    if (flow_.saveFailure())
      flow_.dismissSaveFailure();
    else
      flow_.dismissActionFailure();
  });
  column->addWidget(alertOk_, 0, Qt::AlignRight);
  alert_->setFixedWidth(360);
  alertDim_->hide();
  alert_->hide();
}

// Every kind has its own case and there is no default, which lets the compiler warn when a kind is
// added but not handled. The last return only satisfies the paths outside the enumeration.
QWidget* FullScreenRecordingView::face(RecordingState::Kind kind) const {
  switch (kind) {
  case RecordingState::Kind::starting:
    return starting_;
  case RecordingState::Kind::recording:
    return recording_;
  case RecordingState::Kind::processing:
    return processing_;
  case RecordingState::Kind::done:
    return editor_;
  case RecordingState::Kind::error:
    return error_;
  }
  return starting_;
}

// Changes made before the screen is visible, or with reduced motion on, take effect without a
// fade.
bool FullScreenRecordingView::animates() const {
  return isVisible() && !ReduceMotion::isOn();
}

QWidget* FullScreenRecordingView::currentFace() const {
  return faces_->currentWidget();
}

// Runs on every notification of the flow, so each step has to be cheap and repeatable. Faces and
// overlays are compared with what is already there and touched only on a difference, or fades
// would restart and sheets would lose their state.
void FullScreenRecordingView::refresh() {
  const RecordingState& state = flow_.recordingState();
  QWidget* wanted = face(state.kind);
  if (wanted != faces_->currentWidget()) {
    const bool animate = animates();
    faces_->setCurrentWidget(wanted);
    // A new state's face comes in with the state change's 0.2 s ease-in-out.
    if (animate)
      WidgetFade::fadeIn(wanted, faceFadeMilliseconds, WidgetFade::easeInOut());
  }
  if (flow_.appearAnimation())
    startIndicator_->appear();
  timer_->setText(QString::fromStdString(formatDuration(flow_.displayedTime())));
  setInk(timer_, RecordingPalette::textPrimary);
  const QString live = QString::fromStdString(flow_.liveTranscript());
  liveText_->setText(live);
  setInk(liveText_, RecordingPalette::textSecondary);
  // The live text fades in with its first words.
  const bool liveEnters = !live.isEmpty() && liveArea_->isHidden();
  // Has to follow the isHidden() test above: once the area is shown, the first words could no
  // longer be told from later ones and the fade would not start.
  liveArea_->setVisible(!live.isEmpty());
  if (liveEnters && animates())
    WidgetFade::fadeIn(liveArea_, faceFadeMilliseconds, WidgetFade::easeInOut());
  ring_->setComplete(flow_.transcriptionComplete());
  errorMessage_->setText(QString::fromStdString(state.message));
  retry_->setVisible(flow_.canRetryTranscription());
  editor_->refresh();
  // Opens or removes the overlays before placeOverlays() runs at the end, since a newly made one
  // has no position until then.
  syncCalendarOverlay();
  syncCustomiseOverlay();
  const auto& action = flow_.actionFailure();
  const bool alerting = flow_.saveFailure() || action;
  // A save failure takes precedence. An action failure pending at the same time stays in the flow
  // and shows after the first has been dismissed.
  if (flow_.saveFailure()) {
    alertHeading_->setText("Failed to save note");
    alertText_->setText(QString::fromStdString(*flow_.saveFailure()));
  } else if (action) {
    alertHeading_->setText(QString::fromStdString(action->heading));
    alertText_->setText(QString::fromStdString(action->text));
  }
  alertDim_->setVisible(alerting);
  alert_->setVisible(alerting);
  // Last, because the alert's height depends on the text just set and new overlays still need
  // placing.
  placeOverlays();
}

// Compares what the flow wants with what exists, calendarDim_ being non-null exactly while the
// overlay is open. Of the four combinations only the two that differ do anything. The layer, frame
// and sheet pointers are set and cleared together.
void FullScreenRecordingView::syncCalendarOverlay() {
  const bool wanted = flow_.showCalendarSheet() && env_.calendarService;
  if (wanted == (calendarDim_ != nullptr))
    return;
  if (!wanted) {
    // The sheet may be closing itself from its own button: let it finish first.
    calendarDim_->deleteLater();
    calendarFrame_->deleteLater();
    // Cleared at once although the widgets still await deletion, so that placeOverlays() and the
    // next refresh() treat the overlay as closed. The sheet is the frame's child and goes with it.
    calendarDim_ = nullptr;
    calendarFrame_ = nullptr;
    calendarSheet_ = nullptr;
    return;
  }
  // A dismissal only changes the flow; the overlay itself goes when the flow's notification brings
  // this method round again.
  calendarDim_ = new RecordingDimmingLayer([this] { flow_.setShowCalendarSheet(false); }, this);
  calendarFrame_ = new QWidget(this);
  auto* shadow = new QGraphicsDropShadowEffect(calendarFrame_);
  // An alpha of 102 out of 255 is 40 percent black.
  shadow->setColor(QColor(0, 0, 0, 102));
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 12);
  calendarFrame_->setGraphicsEffect(shadow);
  auto* holder = new QVBoxLayout(calendarFrame_);
  holder->setContentsMargins(0, 0, 0, 0);
  calendarSheet_ = new CalendarEventSheet(
      *env_.calendarService, flow_.detectedEvents(), [this] { flow_.setShowCalendarSheet(false); },
      CalendarEventSheet::Environment{&env_.clock, &env_.main, &env_.settings}, calendarFrame_);
  holder->addWidget(calendarSheet_);
  const int height = CalendarEventSheet::sheetHeight(flow_.detectedEvents().size());
  calendarFrame_->setFixedSize(CalendarEventSheet::sheetWidth, height);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(0, 0, CalendarEventSheet::sheetWidth, height), 14, 14);
  // The mask rounds the corners of the sheet and not of the frame, because a mask on the frame
  // would cut away the shadow around it.
  calendarSheet_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
  // Children added to a parent already on screen stay hidden until they are shown explicitly.
  calendarDim_->show();
  calendarFrame_->show();
  if (animates())
    WidgetFade::fadeIn(calendarDim_, faceFadeMilliseconds, WidgetFade::easeInOut());
}

// Works like syncCalendarOverlay. The re-formatter is part of the condition because it is
// dereferenced below to make the sheet.
void FullScreenRecordingView::syncCustomiseOverlay() {
  const bool wanted = flow_.showCustomiseSheet() && flow_.reformatter();
  if (wanted == (customiseDim_ != nullptr))
    return;
  if (!wanted) {
    // A tap on a card or the close button closes the sheet from inside its own handler: it
    // leaves the screen now and is deleted once that handler is done.
    customiseDim_->hide();
    customiseFrame_->hide();
    customiseDim_->deleteLater();
    customiseFrame_->deleteLater();
    customiseDim_ = nullptr;
    customiseFrame_ = nullptr;
    customiseSheet_ = nullptr;
    return;
  }
  // Goes through the flow, as the sheet's own close button does by way of the re-formatter, so
  // that the flow's flag and the screen agree.
  customiseDim_ = new RecordingDimmingLayer([this] { flow_.dismissCustomiseSheet(); }, this);
  customiseFrame_ = new QWidget(this);
  auto* shadow = new QGraphicsDropShadowEffect(customiseFrame_);
  shadow->setColor(QColor(0, 0, 0, 102));
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 12);
  customiseFrame_->setGraphicsEffect(shadow);
  auto* holder = new QVBoxLayout(customiseFrame_);
  holder->setContentsMargins(0, 0, 0, 0);
  // The sheet reads the done state as it is now: its transcript, and its title at the choice.
  customiseSheet_ = CustomiseSheet::forRecording(
      *flow_.reformatter(), CustomiseSheet::Environment{env_.templateManager, &env_.settings},
      customiseFrame_);
  // No mask is needed, as the sheet paints its own rounded shape. The frame gets its size in
  // placeOverlays().
  holder->addWidget(customiseSheet_);
  customiseDim_->show();
  customiseFrame_->show();
  if (animates())
    WidgetFade::fadeIn(customiseDim_, faceFadeMilliseconds, WidgetFade::easeInOut());
}

// Runs after each refresh and each resize. Every layer is raised before its panel, and whatever is
// raised last ends on top, so the order of the blocks is the stacking order. Panels are centred by
// halving the spare room: a 780-point sheet in a 1000-point window starts at x = 110.
void FullScreenRecordingView::placeOverlays() {
  // Back to front: the faces, the calendar overlay, the customise overlay, then the save alert.
  if (calendarDim_) {
    calendarDim_->setGeometry(rect());
    calendarDim_->raise();
    calendarFrame_->move((width() - calendarFrame_->width()) / 2,
                         (height() - calendarFrame_->height()) / 2);
    calendarFrame_->raise();
  }
  if (customiseDim_) {
    customiseDim_->setGeometry(rect());
    customiseDim_->raise();
    // The sheet's size changes when its templates come or go, so the frame takes it over on each
    // call before it is centred.
    customiseFrame_->setFixedSize(customiseSheet_->size());
    customiseFrame_->move((width() - customiseFrame_->width()) / 2,
                          (height() - customiseFrame_->height()) / 2);
    customiseFrame_->raise();
  }
  alertDim_->setGeometry(rect());
  // The width is fixed at 360 but the height follows the wrapped message, so the size has to be
  // settled before centring. This also runs while the alert is hidden.
  alert_->adjustSize();
  alert_->move((width() - alert_->width()) / 2, (height() - alert_->height()) / 2);
  alertDim_->raise();
  alert_->raise();
}

// A widget receives this event each time it is shown again, for example after being hidden, but
// the flow may be started only once. The flag is set before the call, so a show event during it
// cannot start the flow twice.
void FullScreenRecordingView::showEvent(QShowEvent*) {
  if (appeared_)
    return;
  appeared_ = true;
  flow_.appear();
}

void FullScreenRecordingView::resizeEvent(QResizeEvent*) {
  placeOverlays();
}

void FullScreenRecordingView::paintEvent(QPaintEvent*) {
  // The faces leave their background unpainted, so this fill is what shows behind them.
  QPainter(this).fillRect(rect(), RecordingPalette::resolve(RecordingPalette::fieldFill, *this));
}

// Presses arrive here when no child handled them, as Qt passes an ignored press up to the parent.
void FullScreenRecordingView::mousePressEvent(QMouseEvent* event) {
  // Only a click on an empty spot of the screen closes it: not on a control, a text, the
  // waveform or the ring.
  const QPoint at = event->position().toPoint();
  // childAt returns the deepest visible child at the point, or null. A gap in the header yields
  // the marked header and counts as empty; the timer's label carries no mark, so a click on it
  // does nothing. The waveform's widget is larger than its drawing, so it is asked about the exact
  // point.
  QWidget* hit = childAt(at);
  const bool empty = !hit || hit->property("recordingBackdrop").toBool() ||
                     (hit == waveform_ && !waveform_->drawsAt(waveform_->mapFrom(this, at)));
  if (!empty)
    return event->ignore();
  event->accept();
  // Uses a closing of its own, so the flow can tell a click on empty screen from a press on a
  // close button.
  closeAfterAsking(&FullScreenRecordingFlow::dismissFromBackdrop);
}

// Taking the closing as a member pointer lets the close buttons and the backdrop share one way of
// asking. If the view is destroyed before the answer, self is null and nothing is called.
void FullScreenRecordingView::closeAfterAsking(void (FullScreenRecordingFlow::*close)()) {
  // The question is the window's: the screen may be gone by the time it is answered.
  QPointer<FullScreenRecordingView> self(this);
  // The returned question is remembered so that the destructor can remove it; a null return leaves
  // question_ unchanged.
  if (auto* asked = RecordingDiscardQuestion::closeAfterAsking(*window(), flow_, [self, close] {
        if (self)
          (self->flow_.*close)();
      }))
    question_ = asked;
}

} // namespace orv

#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/dictation/destination/DictationFocusTracker.h"
#include "app/dictation/panel/DictationTakeController.h"
#include "app/dictation/panel/FirstUseStyleAsking.h"
#include "app/dictation/panel/TakeDeliveryOrder.h"
#include "app/dictation/panel/TakeMoments.h"
#include "app/dictation/panel/TakeNote.h"
#include "app/dictation/panel/TakeNudges.h"
#include "app/dictation/panel/UndoKeyMonitors.h"
#include "app/dictation/panel/UndoableTake.h"
#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/PanelAnchor.h"
#include "app/dictation/text/StylerDraft.h"
#include "app/dictation/transcription/DictationTimeline.h"
#include "app/meetings/actions/MeetingActionExtractor.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/styles/StyleEditObserver.h"
#include "app/styles/StyleExample.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/Accessibility.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace orv {

class TraceLog;

// Runs one dictation take from the key press that starts it to the moment its panel is gone:
// show, start of capture, the recording watches, stop, the drop of a silent take, transcription,
// review, the hold of a matched take or delivery, the undo of a rewritten delivery, saving the
// take as a note, cancel and its 2 s undo window, retry and discard of a failed take, confirm
// and dismissal. Main thread only. The recorder, the transcription, the panel window, the
// delivery of text and the note are reached through the small interfaces below.
class FloatingPanelController final : public DictationTakeController,
                                      public std::enable_shared_from_this<FloatingPanelController> {
public:
  using RecordingResult = AudioRecorderService::RecordingResult;
  using StartOutcome = AudioRecorderService::StartOutcome;

  // The take's capture.
  class Recorder {
  public:
    virtual ~Recorder() = default;
    virtual void startRecording(std::function<void(StartOutcome)> done) = 0;
    virtual void stopRecording(std::function<void(std::optional<RecordingResult>)> done) = 0;
    virtual void cancelRecording() = 0;
    virtual void deleteRecordingFile() = 0;
    // Deletes one take's own file, never that of a newer take the recorder has moved on to.
    virtual void deleteTakeFile(const std::filesystem::path& file) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
    // Runs `then` once no stop of an earlier take is still on its way (that take's audio and
    // live text are taken first); at once when none is.
    virtual void whenStopped(std::function<void()> then) { then(); }
    virtual bool isRecording() const = 0;
    // Both return a token for `unsubscribe`; the time is in seconds of recording.
    virtual int subscribeMaxDuration(std::function<void()> reached) = 0;
    virtual int subscribeRecordingTime(std::function<void(double)> seconds) = 0;
    virtual void unsubscribe(int token) = 0;
    // Seconds recorded by the last take.
    virtual double recordingTime() const { return 0; }
  };

  // The take's live preview and its text.
  class Transcriber {
  public:
    enum class Failure { emptyAudio, other };
    struct Outcome {
      std::optional<std::string>
          text; // the finished text (enhanced, else transcript); none: failed
      Failure failure = Failure::other;
      std::string error;
      // The whole result, for the note; absent: a result whose transcript is `text`.
      std::optional<TranscriptionResult> result;
    };
    virtual ~Transcriber() = default;
    virtual void resetLiveFallback() = 0;
    virtual void prepareLiveTranscription() = 0;
    virtual void startLiveTranscription() = 0;
    virtual void stopLiveTranscription() = 0;
    // The take is dropped untranscribed (no speech in it): what was kept for its transcription
    // (a recogniser that heard its audio, with its decoder) goes now, not at the next take.
    virtual void dropTake() {}
    virtual void transcribe(const RecordingResult& result, std::optional<NoteSourceContext> source,
                            std::function<void(Outcome)> done) = 0;
    // Calls `changed` on the main thread with each new live text while the returned handle is
    // held; none: no live text is published.
    using LiveTextSubscription = std::shared_ptr<void>;
    virtual LiveTextSubscription
    observeLiveTranscript(std::function<void(const std::string&)> changed) {
      return nullptr;
    }
  };

  // The window the take is shown in.
  class Panel {
  public:
    virtual ~Panel() = default;
    virtual void show(FloatingPanelViewModel& model) = 0;
    virtual bool isVisible() const = 0;
    virtual bool hasAnchor() const = 0;
    // Where the panel sits, when known.
    virtual std::optional<PanelAnchor> anchor() const { return std::nullopt; }
    virtual void reframeStandard() = 0; // 520 x 260 at the anchor
    virtual void releaseKeyboard() = 0;
    virtual void fadeOut(std::function<void()> closed) = 0;
    // The take whose operations the panel's controls call; the panel holds it weakly.
    virtual void bind(std::weak_ptr<FloatingPanelController> take) {}
    // Keys go to `onKeyDown` (true: consumed) until releaseKeyboard; false when the panel cannot
    // take them.
    virtual bool takeKeyboard(std::function<bool(uint16_t keyCode)> onKeyDown) { return false; }
    // Whether the take is shown in the notch pill rather than the floating panel.
    virtual bool usesNotch() const { return false; }
  };

  // Where finished text goes: onto the pasteboard and into the destination, or onto the
  // pasteboard only; and the destination field itself.
  class Delivery {
  public:
    virtual ~Delivery() = default;
    // `done` hears, on the main thread, how far the text got: at once, or once the desktop has
    // answered its question.
    virtual void deliver(const std::string& text, std::function<void(DeliveryOutcome)> done) = 0;
    virtual void copyToPasteboard(const std::string& text) = 0;
    // The focused element, looked up off the main thread; `done` runs on the main thread.
    virtual void captureFocusedElement(std::function<void(AccessibilityElementRef)> done) {
      done(nullptr);
    }
    virtual Accessibility& accessibility() { return Accessibility::shared(); }
    // For a text left on the clipboard: the keys that paste it into the window in front, where
    // they are known.
    virtual std::optional<std::string> manualPasteKeys() { return std::nullopt; }
  };

  // The take's note in the user's library.
  class Notes {
  public:
    virtual ~Notes() = default;
    virtual void save(TakeNote note) = 0;
    // Nothing is saved (the user changed during the take); the note list still hears of it.
    virtual void skipped() = 0;
  };

  struct Environment {
    Executor& main;
    SettingsStore& settings;
    DictationSoundPlayer& sounds;
    Recorder& recorder;
    Transcriber& transcriber;
    Panel& panel;
    Delivery& delivery;
    std::function<std::optional<NoteSourceContext>()> frontmostApplication;
    // A new timeline for each start of capture; none: the take keeps no timeline.
    std::function<std::shared_ptr<DictationTimeline>()> makeTimeline;
    // Absent pieces are done without: no nudges, undo keys, notes or trace lines.
    Clock* clock = nullptr; // for the undo's timing; absent: no timing
    TakeNudges* nudges = nullptr;
    UndoKeyMonitors* undoKeys = nullptr;
    Notes* notes = nullptr;
    TraceLog* trace = nullptr;
    // Whether a person style is linked to the destination (a longer hold for its rewrite).
    std::function<bool(const std::optional<NoteSourceContext>&)> hasPersonStyle;
    // The destination rewrite of a matched take; `done` may run on any thread. Absent: a held
    // take is pasted as it was said when its hold ends.
    std::function<void(const std::string& text, PocketType pocket,
                       const std::optional<NoteSourceContext>& destination,
                       const std::vector<StyleExample>& examples,
                       std::function<void(Outcome<OnDeviceStyler::Draft>)> done)>
        styleDraft;
    // The destination's style examples, with its rewrite instructions made ready ahead of the
    // rewrite; absent: no examples.
    std::function<std::vector<StyleExample>(PocketType pocket, const NoteSourceContext& source)>
        prepareStyle;
    // Where the destination is followed during a take; absent: the shared workspace.
    Workspace* workspace = nullptr;
    DictationFocusTracker::HostLookup browserHost; // absent: no browser host is known
    // Celebrates the highest recording milestone (its seconds) of a take whose text was
    // delivered or put up for review; absent: nothing is celebrated.
    std::function<void(int milestoneSeconds, const PanelAnchor& anchor)> celebrateMilestone;
    // The streak, not-you and teach moments after a take.
    TakeMoments* moments = nullptr;
    // The follow-up actions in a take's transcript; `done` may run on any thread. Absent: the
    // application's extractor.
    using ActionSource = std::function<void(
        const std::string& text, std::function<void(orv::Outcome<std::vector<MeetingAction>>)>)>;
    ActionSource extractActions;
    // The follow-up actions in the live text while recording; absent: none.
    ActionSource liveActions;
    // Runs confirmed follow-ups; absent: the take's own runner, made with `actionEnvironment`.
    MeetingActionRunner* actionRunner = nullptr;
    MeetingActionRunner::Environment actionEnvironment;
    // The first-use style question before a matched take; absent: it is never asked.
    FirstUseStyleAsking* firstUse = nullptr;
    // Gives the focus back to the application that was in front before the question; absent:
    // nothing to give back (the question's panel never takes the focus).
    std::function<void(const Workspace::Application&)> returnFocus;
    // Readies the take's recognition vocabulary for its destination at each start.
    std::function<void(const std::optional<NoteSourceContext>&)> prepareVocabulary;
    // Learns the user's style from the destination field at the start of a take and from the
    // user's edits after a paste; absent: nothing is learnt.
    StyleEditObserver* styleObserver = nullptr;
    // Keeps a take's audio for the next start, where it is offered like a kept recording, when
    // a quit may come before its note is made: where it waits, or none when it cannot be kept.
    // `releaseKept` lets it go once the note is made. Absent: nothing is kept.
    std::function<std::optional<std::filesystem::path>(const RecordingResult& audio,
                                                       std::optional<int64_t> userId)>
        keepForNextStart;
    std::function<void(const std::filesystem::path& kept)> releaseKept;
    // Keeps the texts of takes made one after another in the order they were pressed for;
    // absent: each take delivers as soon as its text is ready.
    TakeDeliveryOrder* order = nullptr;
  };

  // A styled draft shown for preview while its raw text is still held.
  struct HeldDraftPreview {
    std::string styled;
    std::string engine; // "cloud" or "ondevice"
    std::string pocket; // the pocket's raw value
    std::function<void()> traceStyled;
    std::function<void()> traceKeptRaw;
  };

  enum class RecordingMilestone { one = 60, three = 180, five = 300, ten = 600 };

  explicit FloatingPanelController(Environment environment);
  ~FloatingPanelController() override;

  void showPanel(FloatingPanelMode mode, bool matchApp) override;
  void showMatchedPanel() override;
  bool closeFirstUseAsk() override;
  void stopRecording(bool paste) override;
  void confirm() override;
  void cancelTake() override;
  void undoCancel() override;
  void latchHandsFree() override;
  void retryFailed() override;
  void discardFailed() override;
  void dismissPanel() override;
  bool canGiveWay() const override;
  void giveWay() override;
  void tellNewTakeWaits() override;
  std::string whyNewTakeWaits() const override;
  void tellTakesStillFinishing() override;
  // Whether giving way now would leave it finishing behind the new take (its text is still
  // being made).
  bool wouldFinishBehind() const;
  // A press over a failed take that waits for retry starts nothing: its card opens and says so.
  static constexpr const char* retryFirstNotice = "Retry or discard this take first";
  // A press while the most takes that may be in flight are (short: it is read in the pill).
  static constexpr const char* stillFinishingNotice = "Still finishing earlier takes";
  // The card of a take with sound whose transcript came back empty.
  static constexpr const char* cameBackEmptyText =
      "No words came back from this take. Retry transcribes its recording again.";
  void stopObservingDesktop() override;
  void finishForQuit() override;
  bool holdsQuit() const override;
  void quitTimeRanOut() override;
  bool awaitsAudio() const override;
  void finishTake(const RecordingResult& result, bool paste);

  // Puts `text` into the destination; `raw` (what was said), `engine` and `pocket` describe a
  // rewrite, which is then offered for undo.
  void deliver(const std::string& text, const std::optional<std::string>& raw = std::nullopt,
               const std::optional<std::string>& engine = std::nullopt,
               const std::optional<std::string>& pocket = std::nullopt);
  // Delivers a held raw text as it was transcribed; whether one was held.
  bool releaseHeldTranscript();
  // Whether an undo is now on offer.
  bool offerUndo(const std::string& text, const std::string& raw,
                 const std::optional<std::string>& engine,
                 const std::optional<std::string>& pocket);
  // Whether the raw text was put back into the field.
  bool undoLastTake();
  void retireUndo(bool undone);
  // Whether the key was an undo key and was acted on.
  bool handleUndoKey(const KeyEvent& event);

  // The styled path of a matched take: the decision, the draft, its preview or swap.
  void decideStyle(const std::string& transcript, const std::string& finished);
  void startDraft(const std::string& text, PocketType pocket,
                  const std::optional<NoteSourceContext>& destination);
  void showHeldPreview(HeldDraftPreview preview);
  void finishAfterDraft();
  void dismissAfterPastedHold(std::function<void()> then);
  // The panel's answers.
  // A draft from the server that says no language model could write it.
  static bool hasNoRewriteBehind(const OnDeviceStyler::Draft& draft);
  // What the pill says when a style take came back as said, with no language model here.
  static constexpr const char* noRewriteLabel = "No rewrite: no language model here";
  static constexpr const char* askingLabel = "Asking the desktop";
  static constexpr const char* inNotesLabel = "Saved in Notes";
  static constexpr const char* noRewriteText =
      "No rewrite: no language model answers on this computer, and the Orvindle server sent "
      "your words back unchanged.";
  void chooseStyle(PocketType pocket);
  void applyDraft();
  void keepRaw();
  bool resolveHeldPreview(bool useStyled, bool finishAfter);
  bool hasFollowUpContent() const;

  // Follow-up actions: the scan of the take and of the live text, the offers and their run.
  void startFollowUpWatch();
  void offerFollowUps();
  std::vector<MeetingAction> offerableActions(const std::vector<MeetingAction>& actions) const;
  std::optional<MeetingAction> rerouteAction(const MeetingAction& action) const;
  void startLiveScan();
  void stopLiveScan();
  void liveTextChanged(const std::string& text);
  void expandAction(const MeetingAction& action);
  void confirmAction();
  void skipAction();
  void collapseAction();
  void followFocusedAction();
  void resumeOfferKeyboard();

  // Whether the key (a macOS virtual key code) was consumed.
  bool handlePanelKey(uint16_t keyCode);
  void focusChanged(const NoteSourceContext& source);
  void updateDestination(const std::optional<NoteSourceContext>& source);
  void prepareTakeStyle(const NoteSourceContext& source);
  static std::string destinationStyleLabel(const std::optional<NoteSourceContext>& source,
                                           const SettingsStore& settings,
                                           const std::function<bool()>& hasPersonStyle);

  bool isPanelVisible() const override { return panelShown_ && env_.panel.isVisible(); }
  FloatingPanelState state() const override { return viewModel.state; }
  std::optional<std::string> pendingTranscript() const override { return pendingTranscript_; }

  FloatingPanelViewModel viewModel;
  bool isRecordingActive() const { return isRecordingActive_; }
  bool isDismissed() const { return isDismissed_; }
  // The take gave way to a newer one before its text was out: its pill is gone, and it
  // finishes and delivers behind the new take.
  bool isBehind() const { return behind_; }
  bool isAskingFirstUse() const { return isAskingFirstUse_; }
  std::optional<RecordingMilestone> deferredMilestone() const { return deferredMilestone_; }
  const std::optional<std::string>& cancelledTranscript() const { return cancelledTranscript_; }
  bool hasCancelledAudio() const { return cancelledAudio_.has_value(); }
  bool hasFailedResult() const { return failedResult_.has_value(); }
  // The failed take had sound and its transcript came back empty (its card gives way).
  bool cameBackEmpty() const { return failedResult_ && emptyResult_; }
  const std::optional<std::string>& deliveredText() const { return deliveredText_; }
  const AccessibilityElementRef& deliveredElement() const { return deliveredElement_; }
  const std::optional<std::string>& heldTranscript() const { return heldTranscript_; }
  bool holdTimedOut() const { return holdTimedOut_; }
  const std::optional<UndoableTake>& undoTake() const { return undoTake_; }
  const std::optional<HeldDraftPreview>& heldPreview() const { return heldPreview_; }
  const std::optional<std::string>& pendingDraftSource() const { return pendingDraftSource_; }
  const std::optional<NoteSourceContext>& recordingSource() const { return recordingSource_; }
  bool pillFinished() const { return pillFinished_; }
  const std::vector<StyleExample>& takeExamples() const { return takeExamples_; }
  const std::optional<std::vector<MeetingAction>>& scanResult() const { return scanResult_; }
  bool scanFinished() const { return scanFinished_; }
  bool followUpWatchRunning() const { return followUpWatchRunning_; }
  int liveScanCount() const { return liveScanCount_; }
  bool isActionRunning() const { return actionRunTask_ != nullptr; }
  DictationFocusTracker& focusTracker() { return *focusTracker_; }

private:
  using Attempt = std::shared_ptr<int>;
  void startRecording();
  void askFirstUse(const NoteSourceContext& source,
                   const std::optional<Workspace::Application>& front);
  void firstUseAsked(const std::optional<FirstUseStyleAsking::Ask>& ask,
                     const std::optional<Workspace::Application>& front);
  void cancelRecordingStart();
  void beginCapture(const Attempt& attempt);
  void captureBegan(const Attempt& attempt);
  void startWatches();
  void dropWatches();
  void endCapture();
  void stopped(std::optional<RecordingResult> result, bool paste);
  void finished(const RecordingResult& result, bool paste, Transcriber::Outcome outcome);
  void dropSilentTake();
  // A take whose text is empty: dropped when the recorder found it silent, else kept.
  void heardNothing(const RecordingResult& recording, bool paste, const std::string& why);
  // A take behind a newer one that gives no text keeps its audio for the next start.
  void keepBehind(const RecordingResult& recording, const std::string& why);
  // Hands the audio to the next start's offer; whether it was kept.
  bool keepForLater(const RecordingResult& recording);
  void stepBehind();
  // Sends the text to the destination; the take's turn ends once the outcome is heard.
  void send(const std::string& text);
  bool deliveryPending() const { return deliveryQueued_ || delivering_; }
  // Lets the next take deliver when this one delivers nothing (or nothing more).
  void passTurn();
  void deleteOwnFile();
  void openCancelWindow();
  void restoreCancelled();
  // The cancelled take's file goes once its undo window has passed, even when the take has
  // been dismissed (a new take gave way) before that.
  void expireCancelledFile();
  void keepForQuit(const RecordingResult& audio);
  void finishedForQuit(const RecordingResult& recording, const Transcriber::Outcome& outcome);
  // Shows `pendingTranscript_` for review in the open card.
  void showForReview();
  void copyIfAutoCopy(const std::string& text);
  std::string codingRewrite(std::string text) const;
  void routePlain(const std::string& text);
  void holdForStyling(const std::string& text);
  void expireHold(double duration);
  void scanForFollowUps(const std::string& text);
  void rememberDeliveredElement(const std::string& text);
  void dismissAfter(double delay);
  // The delivery's outcome reached the take; a dismissal waiting for it runs now.
  void deliveryAnswered(DeliveryOutcome outcome);
  void installUndoMonitors();
  // The style observer's read of the destination field at the start, and its edit watch.
  std::optional<int> frontProcess() const;
  void captureStyleContext();
  void watchStyleEdits(const std::string& text, const std::string& raw);
  void removeUndoMonitors();
  void saveTake(const RecordingResult& recording, const TranscriptionResult& result,
                bool delivered);
  void noteRecordingTime(double seconds);
  // The take's text was handled: its highest milestone is celebrated.
  void celebrateDeferredMilestone();
  template <class F> std::function<void()> weakly(F f);
  struct DraftRun;
  struct DraftTrace;
  void runDraft(const DraftRun& run, const Outcome<OnDeviceStyler::Draft>& outcome);
  void draftFailed(const DraftRun& run, std::exception_ptr error);
  void lateDraft(const std::string& styled);
  // A chosen style that could not be written: the pill says why for a moment, then finishes.
  void sayNoRewrite();
  void askStyle(const std::string& transcript,
                const std::optional<DictationFocusTracker::StyleDecision>& confident);
  void traceDraft(const DraftRun& run, const DraftTrace& trace) const;
  bool handleOfferKey(uint16_t keyCode);
  void takeKeyboard();
  void restoreKeyboard();
  TimePoint now() const;
  void resetStyling();
  void scanActions(const std::string& text);
  void watchFollowUps(TimePoint deadline, bool searching);
  void runLiveScan(const std::string& text);
  void runAction(const MeetingAction& action, const std::vector<MeetingAction>& remaining);
  void actionRan(const MeetingAction& action, const std::vector<MeetingAction>& remaining);
  void stopFollowUps();
  bool followUpIdle() const;
  void foldAfterPastedHold();

  Environment env_;
  bool panelShown_ = false;
  bool isRecordingActive_ = false;
  Attempt recordingStartID_; // identity of the running start attempt
  bool recordingStarting_ = false;
  std::optional<int> maxDurationToken_, milestoneToken_;
  std::set<RecordingMilestone> firedMilestones_;
  std::optional<RecordingMilestone> deferredMilestone_;
  std::optional<PanelAnchor> deferredAnchor_;
  bool finishing_ = false;
  std::optional<std::string> pendingTranscript_;
  std::optional<NoteSourceContext> recordingSource_;
  bool matchApp_ = false;
  std::optional<int64_t> recordingUserId_;
  std::optional<RecordingResult> cancelledAudio_;
  std::optional<std::string> cancelledTranscript_;
  std::optional<RecordingResult> failedResult_;
  bool failedShouldPaste_ = true;
  bool emptyResult_ = false; // the failed result's transcript came back empty
  Cancellable cancelUndoTask_;
  bool cancelCaptureRunning_ = false;
  std::function<void()> afterCancelCapture_;           // an undo waiting for the cancelled capture
  std::optional<std::filesystem::path> cancelledFile_; // goes when the cancel window ends
  std::optional<RecordingResult> finishingAudio_;      // the audio being transcribed
  bool quitting_ = false;                              // the text is kept as a note, not delivered
  std::optional<std::filesystem::path> keptForQuit_;
  bool isDismissed_ = false;
  bool fading_ = false;
  bool behind_ = false;
  TakeDeliveryOrder::TurnRef turn_;
  bool deliveryQueued_ = false; // waits for an earlier take's text
  bool delivering_ = false;     // sent; its outcome not heard yet
  // The closing's callback, held while the text is on its way (the take must outlive it).
  std::function<void()> closeWhenSent_;
  std::optional<std::filesystem::path> takeFile_;
  double recordedSeconds_ = 0;
  std::shared_ptr<DictationTimeline> timeline_; // this take's own, stamped at key-up
  int presentation_ = 0; // counts shows, so that a late fade leaves a newer showing alone
  std::optional<TimePoint> takeKeyUpAt_;
  std::optional<std::string> deliveredText_;
  AccessibilityElementRef deliveredElement_;
  std::optional<std::string> heldTranscript_;
  Cancellable holdTimeoutTask_;
  bool holdTimedOut_ = false;
  std::optional<UndoableTake> undoTake_;
  Cancellable undoExpiryTask_;
  std::optional<int> undoGlobalMonitor_, undoLocalMonitor_;
  // A matched take closes when its undo offer ends (no style or follow-up step runs yet).
  bool closeWhenUndoEnds_ = false;
  std::optional<double> dismissWhenDelivered_; // the delay, while the desktop is asked
  std::unique_ptr<DictationFocusTracker> focusTracker_;
  std::vector<StyleExample> takeExamples_;
  std::optional<std::string> pendingDraftSource_;
  bool nextDraftChosen_ = false; // the next draft is of a style the user picked
  std::optional<std::pair<std::string, bool>> draftInFlight_; // pocket, guide attached
  std::shared_ptr<int> draftTask_; // the running draft; reset to cancel it
  Cancellable draftWaitTask_;      // a late draft's countdown or the copy's finish
  std::optional<HeldDraftPreview> heldPreview_;
  Cancellable draftPreviewTask_;
  bool pillFinished_ = false;
  std::optional<TimePoint> notchPastedAt_;
  double notchPastedFoldDelay_ = 0;
  Cancellable pastedHoldTask_;
  Cancellable keyboardTask_;
  std::shared_ptr<int> actionScanTask_; // the running take scan; reset to cancel it
  std::optional<std::vector<MeetingAction>> scanResult_;
  bool scanFinished_ = false;
  Cancellable followUpTask_; // the watch's next poll
  bool followUpWatchRunning_ = false;
  Transcriber::LiveTextSubscription liveScanCancellable_;
  Cancellable liveDebounceTask_;
  bool liveScanInFlight_ = false;
  int liveScanCount_ = 0;
  std::string lastLiveScanText_;
  std::unique_ptr<MeetingActionRunner> ownActionRunner_;
  MeetingActionRunner* actionRunner_ = nullptr;
  std::shared_ptr<int> actionRunTask_; // the running action and its outcome's display
  Cancellable actionOutcomeTask_;
  bool isAskingFirstUse_ = false;
  std::shared_ptr<int> firstUseTask_; // the question being prepared; reset to cancel it
};

template <class F> std::function<void()> FloatingPanelController::weakly(F f) {
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  return [weak, f] {
    if (auto self = weak.lock())
      f(*self);
  };
}

} // namespace orv

// The full-screen recording screen offscreen over the flow with scripted recorder, transcriber
// and calendar: which face shows, what a click on an empty spot does, the finished editor's
// controls, the calendar overlay and the save alert. With ORV_RECORDING_PNG_DIR set, each face
// is also written there as a PNG for looking at.
#include "app/notes/recording/views/FullScreenRecordingView.h"

#include "app/design/views/DesignAlert.h"

#include "app/integrations/CalendarService.h"
#include "app/integrations/views/CalendarEventSheet.h"
#include "app/integrations/views/tests/ScriptedEventCalendars.h"
#include "app/notes/recording/tests/RecordingFlowRig.h"
#include "app/notes/recording/views/FinishedRecordingEditor.h"
#include "app/notes/recording/views/MacVoiceWaveformView.h"
#include "app/notes/recording/views/RecordingActionButton.h"
#include "app/notes/recording/views/RecordingDimmingLayer.h"
#include "app/notes/recording/views/RecordingIconButton.h"
#include "app/notes/recording/views/RecordingStartIndicator.h"
#include "app/notes/recording/views/TranscriptionProgressRing.h"
#include "platform/screens/ReduceMotion.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace orv::test {
namespace {

// Drives the real screen and flow with scripted partners on a manual clock. A test clicks or calls
// the flow, runs the clock's pending calls so that the request reaches the recorder, transcriber
// or calendar, gives the scripted answer, and then checks the face, its controls and the count of
// dismissals; an answer has to follow the request it belongs to. The ring and the waveform are
// also tested alone, on the same kind of clock. One QApplication serves the whole process, made on
// first use and never deleted, with static argc and argv because Qt keeps referring to them.
QApplication& screenApp() {
  static int argc = 1;
  static char name[] = "recording-view-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Adds the screen to the rig's flow and scripted partners. A dismissal is just counted here, so
// the screen remains and a test can go on with it after a close.
class RecordingScreenTest : public RecordingFlowRig {
protected:
  void SetUp() override {
    screenApp();
    // The flow has to exist first, because the screen is built over it.
    makeFlow();
    view = std::make_unique<FullScreenRecordingView>(
        *flow, FullScreenRecordingView::Environment{clock, clock, *settings, &calendarService});
    view->resize(900, 700);
  }
  // The screen goes before the rig's flow does, as it works on that flow for as long as it lives.
  void TearDown() override { view.reset(); }

  // Shows the screen (which starts a recording) and lets the recorder answer.
  void showRecording() {
    view->show();
    // The start request waits in the clock's queue; until it has run, the recorder has nothing to
    // answer.
    clock.runPending();
    recorder->answerStart();
  }
  // Walks the whole path to the done face: stop, recorded bytes, transcription, result. The raw
  // text is "raw words" and the tidied one "Tidy words.", so a test can tell which is shown.
  // Without a title the result has none, which is not the same as an empty one.
  void showDone(std::optional<std::string> title = std::nullopt) {
    showRecording();
    flow->stopRecording();
    clock.runPending();
    recorder->answerStop(Flow::RecordingResult{{1, 2}, "take-3.m4a", -9});
    transcriber->answer("raw words", "Tidy words.", std::move(title));
    clock.runPending();
  }
  // A click at `point` of the screen, delivered to whatever is drawn there.
  void clickAt(QPoint point) {
    QWidget* target = view->childAt(point);
    // childAt gives null where no child lies, and the click then belongs to the screen itself. The
    // point is mapped into the target's own coordinates, since mouseClick expects those.
    if (!target)
      target = view.get();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(view.get(), point));
  }
  QPoint centreOf(QWidget* widget) { return widget->mapTo(view.get(), widget->rect().center()); }
  FinishedRecordingEditor& editor() { return *view->finishedEditor(); }
  void savePicture(const char* name) {
    if (const char* dir = std::getenv("ORV_RECORDING_PNG_DIR"))
      view->grab().save(QString(dir) + "/" + name + ".png");
  }

  std::shared_ptr<testing::ScriptedEventCalendars> calendars =
      std::make_shared<testing::ScriptedEventCalendars>();
  // Built from the calendars above, which must therefore be declared first.
  CalendarService calendarService{calendars, *settings};
  std::unique_ptr<FullScreenRecordingView> view;
};

// Takes one screen through starting, recording, processing, error, a retry and done, in the order
// a user would meet them.
TEST_F(RecordingScreenTest, EachStateHasItsFace) {
  EXPECT_EQ(view->startIndicator()->opacity(), 0);
  view->show();
  EXPECT_EQ(view->currentFace(), view->face(Kind::starting));
  EXPECT_DOUBLE_EQ(view->startIndicator()->scale(), 0.8); // enters with a 0.3 s ease-out
  // Half of the 0.3 s. An ease-out is ahead of linear at that point, so the opacity is already
  // above one half.
  clock.advanceSeconds(0.15);
  EXPECT_GT(view->startIndicator()->opacity(), 0.5);
  clock.advanceSeconds(0.15);
  EXPECT_DOUBLE_EQ(view->startIndicator()->opacity(), 1);
  EXPECT_DOUBLE_EQ(view->startIndicator()->scale(), 1);
  savePicture("starting");
  clock.runPending();
  recorder->answerStart();
  EXPECT_EQ(view->currentFace(), view->face(Kind::recording));
  // 75 s is one minute and 15 s, hence "1:15" once the clock has moved on a little.
  recorder->time = 75;
  recorder->level = 0.6f;
  clock.advanceSeconds(0.04);
  EXPECT_EQ(view->timerLabel()->text(), "1:15");
  EXPECT_FALSE(view->liveArea()->isVisible()); // no live text yet
  transcriber->setLive("hello there general");
  EXPECT_TRUE(view->liveArea()->isVisible());
  EXPECT_EQ(view->liveText()->text(), "hello there general");
  // The bars approach the level over several updates, so they are stepped by hand to show it in
  // the picture.
  for (int i = 0; i < 20; ++i)
    view->waveform()->updateBars();
  savePicture("recording");

  EXPECT_EQ(view->stopButton()->accessibleName(), "Stop recording");
  view->stopButton()->click();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1}, "take-1.m4a", -9});
  EXPECT_EQ(view->currentFace(), view->face(Kind::processing));
  clock.advanceSeconds(1.5);
  // The ring's timer runs on real time, not on the manual clock, so its tick is made by hand after
  // the clock has moved.
  view->ring()->advanceProgress();
  savePicture("processing");
  // The engine's own message is not shown: the face has a general sentence instead. The recording
  // is kept, which is why the retry button is there.
  transcriber->answer(Outcome<TranscriptionResult>::failure(std::runtime_error("engine")));
  EXPECT_EQ(view->currentFace(), view->face(Kind::error));
  EXPECT_EQ(view->errorMessage()->text(), "Something went wrong. Please try again.");
  EXPECT_TRUE(view->retryTranscriptionButton()->isVisible());
  savePicture("error");

  view->retryTranscriptionButton()->click();
  EXPECT_EQ(view->currentFace(), view->face(Kind::processing));
  // The retry needs nothing from the recorder, because it transcribes the audio kept from the
  // first attempt.
  transcriber->answer("raw words", "Tidy words.", "Plans");
  EXPECT_EQ(view->currentFace(), view->face(Kind::done));
  EXPECT_EQ(editor().editor()->toPlainText(), "Tidy words.");
  savePicture("done");
}

TEST_F(RecordingScreenTest, AStateChangeFadesItsFaceInUnlessMotionIsReduced) {
  // The reader is shared by the whole process. It is set before the state change, so the fade does
  // not depend on the machine's own setting, and is put back at the end for the tests that follow.
  ReduceMotion::setReader([] { return false; });
  showRecording();
  auto* fade = view->face(Kind::recording)->findChild<QAbstractAnimation*>("fadeMotion");
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->duration(), FullScreenRecordingView::faceFadeMilliseconds);
  // Jumps to the end of the animation instead of waiting for it in real time.
  fade->setCurrentTime(fade->duration());
  EXPECT_EQ(view->face(Kind::recording)->graphicsEffect(), nullptr); // opaque: the effect goes
  // The live text fades in with its first words, not with later ones.
  transcriber->setLive("hello");
  auto* liveFade = view->liveArea()->findChild<QAbstractAnimation*>("fadeMotion");
  ASSERT_NE(liveFade, nullptr);
  liveFade->setCurrentTime(liveFade->duration());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the finished one goes
  // With the finished animation deleted, finding none after this text shows that no new fade was
  // started.
  transcriber->setLive("hello there");
  EXPECT_EQ(view->liveArea()->findChild<QAbstractAnimation*>("fadeMotion"), nullptr);

  ReduceMotion::setReader([] { return true; });
  flow->stopRecording();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1}, "take-1.m4a", -9});
  EXPECT_EQ(view->currentFace(), view->face(Kind::processing));
  // With reduced motion no animation is made at all, rather than a very short one.
  EXPECT_EQ(view->face(Kind::processing)->findChild<QAbstractAnimation*>("fadeMotion"), nullptr);
  ReduceMotion::setReader({});
}

TEST_F(RecordingScreenTest, TryAgainKeepsTheErrorFaceUntilTheRecorderAnswers) {
  view->show();
  clock.runPending();
  recorder->answerStart("Failed to start recording");
  EXPECT_FALSE(view->retryTranscriptionButton()->isVisible()); // nothing was recorded
  view->tryAgainButton()->click();
  // The new start has reached the recorder but has no answer yet, so the face still shows the
  // earlier error.
  clock.runPending();
  EXPECT_EQ(view->currentFace(), view->face(Kind::error));
  recorder->answerStart();
  EXPECT_EQ(view->currentFace(), view->face(Kind::recording));
}

TEST_F(RecordingScreenTest, AClickOnAnEmptySpotClosesAndCancelsExceptOnTheDoneFace) {
  view->show();
  // The recorder has not answered its start yet, and the close cancels it all the same.
  clickAt(QPoint(450, 120)); // the starting face's empty top
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(recorder->calls.back(), "cancel");
}

TEST_F(RecordingScreenTest, OnTheRecordingFaceOnlyEmptySpotsClose) {
  showRecording();
  transcriber->setLive("some words");
  // The timer, the live text and a bar are content: clicks on them must neither dismiss the screen
  // nor cancel the recording.
  clickAt(centreOf(view->timerLabel()));
  clickAt(centreOf(view->liveText()));
  clickAt(centreOf(view->waveform()) + QPoint(4, 0)); // a middle bar, beside the centre gap
  EXPECT_EQ(dismissed, 0);
  // Searches the whole list of calls, so a cancel followed by another call would be found too.
  EXPECT_TRUE(std::find(recorder->calls.begin(), recorder->calls.end(), "cancel") ==
              recorder->calls.end());
  const QPoint besideTheBars = view->waveform()->mapTo(view.get(), QPoint(30, 100));
  // Makes sure that the next click lands on the waveform and not on the screen behind it;
  // otherwise the test would pass without trying the waveform's own empty area.
  ASSERT_EQ(view->childAt(besideTheBars), view->waveform());
  clickAt(besideTheBars); // in the waveform's frame, away from its bars
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(recorder->calls.back(), "cancel");
}

// One click never discards a stopped recording: its close button and an empty spot of its face
// ask first, in the design kit's alert; Cancel and Escape keep it, Discard closes without
// cancelling anything (the recorder is done with it).
TEST_F(RecordingScreenTest, ClosingAStoppedRecordingAsksBeforeItDiscards) {
  showDone();
  // A copy to compare with at the end: any call to the recorder in between, a cancel above all,
  // would make the lists differ.
  const auto calls = recorder->calls;
  // Looked up afresh each time, because an answered question is deleted and the next close makes
  // another.
  auto question = [&] { return view->findChild<DesignAlert*>("discardRecording"); };
  auto answer = [&](const char* button) {
    DesignAlert* box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->title(), "Discard this recording?");
    box->findChild<QAbstractButton*>(button)->click();
    // The alert is deleted later, through the event loop. Running those deletions now lets the
    // next lookup find null instead of the old alert.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  editor().closeButton()->click();
  answer("cancel");
  EXPECT_EQ(dismissed, 0);
  EXPECT_EQ(question(), nullptr);
  clickAt(QPoint(450, 690)); // an empty spot below the action row
  ASSERT_NE(question(), nullptr);
  QTest::keyClick(question(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(dismissed, 0);
  savePicture("discard-question");
  clickAt(QPoint(450, 690));
  answer("discard");
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(recorder->calls, calls);
  // Discarding from the done face closes the screen but leaves the audio in the flow, unlike
  // discarding while it is transcribed.
  EXPECT_TRUE(flow->pendingAudioData());
}

// Nor does one click discard a recording that still records or is being transcribed: its
// close button and an empty spot ask first; Cancel and Escape leave it going, untouched, and
// Discard cancels it as the close did. Under a second of it closes at once.
TEST_F(RecordingScreenTest, ClosingARunningRecordingAsksBeforeItCancels) {
  auto question = [&] { return view->findChild<DesignAlert*>("discardRecording"); };
  auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
  // Four seconds is over the one second below which a close does not ask. It is set before the
  // recorder answers.
  recorder->time = 4;
  showRecording();
  const auto calls = recorder->calls;
  view->recordingCloseButton()->click();
  ASSERT_NE(question(), nullptr);
  EXPECT_TRUE(question()->isVisible());
  EXPECT_EQ(question()->title(), "Discard this recording?");
  savePicture("discard-question-recording");
  question()->findChild<QAbstractButton*>("cancel")->click();
  settle();
  EXPECT_EQ(question(), nullptr);
  clickAt(QPoint(450, 690)); // an empty spot below the stop button
  ASSERT_NE(question(), nullptr);
  QTest::keyClick(question(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(dismissed, 0);
  EXPECT_EQ(recorder->calls, calls); // not cancelled, not stopped
  EXPECT_TRUE(flow->recordingState().is(RecordingState::Kind::recording));

  flow->stopRecording();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1, 2}, "take-5.m4a", -9});
  ASSERT_TRUE(flow->recordingState().is(RecordingState::Kind::processing));
  // Recording and processing have close buttons of their own, so the question is tried on both.
  view->processingCloseButton()->click();
  ASSERT_NE(question(), nullptr);
  question()->findChild<QAbstractButton*>("cancel")->click();
  settle();
  EXPECT_EQ(dismissed, 0);
  // Cancel leaves the same two bytes waiting, so the transcription still has its audio.
  EXPECT_EQ(flow->pendingAudioData(), (std::vector<uint8_t>{1, 2}));
  view->processingCloseButton()->click();
  question()->findChild<QAbstractButton*>("discard")->click();
  settle();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(recorder->calls.back(), "cancel");
  // Here Discard cancels, and the flow lets go of the audio as well.
  EXPECT_FALSE(flow->pendingAudioData());

  // A fresh take under a second long has nothing to lose.
  flow->startRecording();
  clock.runPending();
  // Under one second, so the same button now closes without a question and the count goes from 1
  // to 2.
  recorder->time = 0;
  recorder->answerStart();
  view->recordingCloseButton()->click();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(dismissed, 2);
}

// A screen that goes away by itself while it asks (a quit saved its recording) takes the
// question with it: nothing is left over the window to discard.
TEST_F(RecordingScreenTest, TheQuestionGoesWithTheScreen) {
  QWidget holder;
  holder.resize(900, 700);
  view->setParent(&holder);
  // Showing the holder shows the screen inside it, which starts the recording; the screen needs no
  // show of its own.
  holder.show();
  clock.runPending();
  recorder->time = 3;
  recorder->answerStart();
  view->recordingCloseButton()->click();
  ASSERT_NE(holder.findChild<DesignAlert*>("discardRecording"), nullptr);
  // Deleting a child takes it out of its parent, so the holder does not delete it again. The
  // question may go through a deferred delete, which the next line runs.
  view.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(holder.findChild<DesignAlert*>("discardRecording"), nullptr);
  EXPECT_EQ(dismissed, 0);
}

// The application's end tears the window's children down with the question open: the screen
// ends without looking through the window's half-deleted children.
TEST_F(RecordingScreenTest, AWindowEndingWithTheQuestionOpenEndsCleanly) {
  // On the heap, so that the test can end the window at a chosen moment, with the question still
  // open.
  auto holder = std::make_unique<QWidget>();
  holder->resize(900, 700);
  view->setParent(holder.get());
  holder->show();
  clock.runPending();
  recorder->time = 3;
  recorder->answerStart();
  view->recordingCloseButton()->click();
  ASSERT_NE(holder->findChild<DesignAlert*>("discardRecording"), nullptr);
  (void)view.release(); // the window owns the screen now
  // Qt deletes the children with their parent, the screen among them. Had the unique pointer kept
  // it, TearDown would delete it a second time.
  holder.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(dismissed, 0);
}

// A recording kept after a failed transcription is a recording too: its Close asks; an error
// face with nothing recorded closes at once.
TEST_F(RecordingScreenTest, TheErrorFaceAsksOnlyWhenItKeepsARecording) {
  view->show();
  clock.runPending();
  // A failed start leaves no audio, so there is nothing to ask about and the close goes straight
  // through.
  recorder->answerStart("Failed to start recording");
  view->errorCloseButton()->click();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(view->findChild<DesignAlert*>("discardRecording"), nullptr);

  // The same screen goes on after the first close. This time audio exists when the transcription
  // fails, and the dismissal count must stay at 1.
  flow->startRecording();
  clock.runPending();
  recorder->answerStart();
  flow->stopRecording();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1, 2}, "take-4.m4a", -9});
  transcriber->answer(Outcome<TranscriptionResult>::failure(std::runtime_error("busy")));
  clock.runPending();
  ASSERT_TRUE(flow->canRetryTranscription());
  view->errorCloseButton()->click();
  auto* box = view->findChild<DesignAlert*>("discardRecording");
  ASSERT_NE(box, nullptr);
  box->findChild<QAbstractButton*>("cancel")->click();
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(flow->canRetryTranscription());
}

TEST_F(RecordingScreenTest, AnEmptyResultClosesWithoutAsking) {
  showRecording();
  flow->stopRecording();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1, 2}, "take-3.m4a", -9});
  // A text of one space counts as empty. The done face still comes up, but although audio was
  // recorded its close does not ask.
  transcriber->answer(" ", std::nullopt, std::nullopt);
  clock.runPending();
  ASSERT_EQ(view->currentFace(), view->face(Kind::done));
  editor().closeButton()->click();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(view->findChild<DesignAlert*>("discardRecording"), nullptr);
}

TEST_F(RecordingScreenTest, TheCloseButtonsOfRecordingAndProcessingCancel) {
  showRecording();
  // The recorder's time is not set in this test, and the close goes through at once without the
  // question.
  view->recordingCloseButton()->click();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(recorder->calls.back(), "cancel");
}

TEST_F(RecordingScreenTest, TheTitleFieldIsThereOnlyWhenTheResultHasATitle) {
  struct Row {
    std::optional<std::string> title;
    bool shown;
  };
  // No title hides the field, while an empty title still shows it, with nothing in it. What counts
  // is whether there is a title, not its length.
  for (const Row& row : {Row{std::nullopt, false}, Row{"", true}, Row{"Plans", true}}) {
    // New partners come before makeFlow, so that the new flow takes them, and the old screen goes
    // before the flow it was built over is replaced.
    recorder = std::make_shared<ScriptedFlowRecorder>();
    transcriber = std::make_shared<ScriptedFlowTranscriber>();
    view.reset();
    makeFlow();
    view = std::make_unique<FullScreenRecordingView>(
        *flow, FullScreenRecordingView::Environment{clock, clock, *settings, &calendarService});
    view->resize(900, 700);
    showDone(row.title);
    EXPECT_EQ(editor().titleField()->isVisible(), row.shown);
    EXPECT_EQ(editor().titleField()->placeholderText(), "Title");
    // The row without a title has no value to read, so the text is compared just where the field
    // is shown.
    if (row.shown)
      EXPECT_EQ(editor().titleField()->text().toStdString(), *row.title);
  }
}

TEST_F(RecordingScreenTest, ToolbarAndMenuEditTheText) {
  settings->set("autoCopyEnabled", false);
  showDone("Plans");
  std::vector<std::string> tooltips;
  for (auto* button : editor().formatButtons())
    tooltips.push_back(button->toolTip().toStdString());
  EXPECT_EQ(tooltips, (std::vector<std::string>{"Bold", "Italic", "Underline", "Strikethrough",
                                                "Bullets", "Numbered"}));
  editor().editor()->setPlainText("w");
  EXPECT_EQ(flow->editableText(), "w"); // typing reaches the flow
  // Bold does not toggle: the second click wraps the text again, from w to **w** to ****w****.
  editor().formatButtons()[0]->click();
  editor().formatButtons()[0]->click();
  EXPECT_EQ(editor().editor()->toPlainText(), "****w****");
  editor().titleField()->setText("New title");
  // After setText the cursor stands at the end, so the typed x is appended and the flow receives
  // the whole "New titlex".
  QTest::keyClick(editor().titleField(), Qt::Key_X);
  EXPECT_EQ(flow->editableTitle(), "New titlex");

  // Opens the menu through its button before reading it, because an entry's text depends on what
  // the editor shows at that time.
  auto items = [&] {
    editor().menuButton()->click();
    std::vector<std::string> texts;
    for (auto* action : editor().menu()->actions())
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    editor().menu()->hide();
    return texts;
  };
  EXPECT_EQ(items(), (std::vector<std::string>{"Re-record", "-", "Show Original Transcript",
                                               "Add to Recording"}));
  // The indices count the separator: 0 is Re-record, 1 the separator, 2 the switch between the
  // texts and 3 Add to Recording.
  editor().menu()->actions()[2]->trigger();
  EXPECT_EQ(editor().editor()->toPlainText(), "raw words");
  EXPECT_EQ(items()[2], "Show Enhanced");
  editor().menu()->actions()[3]->trigger(); // Add to Recording: a new recording at once
  EXPECT_EQ(view->currentFace(), view->face(Kind::starting));
  clock.runPending();
  EXPECT_EQ(recorder->calls.back(), "start");
}

TEST_F(RecordingScreenTest, ActionRowCopyConfirmationAndCalendarCaption) {
  // With auto-copy on, the result would be copied on arrival and the button would already read
  // "Copied!", so it is turned off to see the click do it.
  settings->set("autoCopyEnabled", false);
  showDone();
  auto captions = [&] {
    std::vector<std::string> out;
    for (auto* button : editor().shownActions())
      out.push_back(button->caption().toStdString());
    return out;
  };
  EXPECT_EQ(captions(), (std::vector<std::string>{"Copy", "Save"}));
  editor().copyButton()->click();
  EXPECT_EQ(pasteboard.current, "Tidy words.");
  EXPECT_EQ(editor().copyButton()->caption(), "Copied!");
  EXPECT_EQ(editor().copyButton()->symbol(), "checkmark");
  // Just past two seconds, by when the confirmation has gone back to the plain caption.
  clock.advanceSeconds(2.01);
  EXPECT_EQ(editor().copyButton()->caption(), "Copy");

  settings->set("calendarPluginEnabled", true);
  // The plugin was off when the result arrived, so no calendar button was shown. Turned on now,
  // the search is started by hand, and the button reads "Meeting" and is busy until the answer is
  // in.
  flow->calendarAction();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Meeting", "Copy", "Save"}));
  EXPECT_TRUE(editor().calendarButton()->busy());
  // Carries the request to the scripted calendar, which can answer after that; the later
  // runPending brings the answer back to the screen.
  clock.runPending();
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::success(
      {sampleEvent("Lunch"), sampleEvent("Call")}));
  clock.runPending();
  EXPECT_EQ(editor().calendarButton()->caption(), "2 Events");
  EXPECT_EQ(editor().calendarButton()->symbol(), "calendar.badge.plus");
  EXPECT_FALSE(editor().calendarButton()->busy());

  // A second recording, now with the plugin on from the start: its search begins without
  // calendarAction. A single event gives the singular caption.
  flow->restartRecording();
  clock.runPending();
  recorder->answerStart();
  flow->stopRecording();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1}, "t.m4a", -1});
  transcriber->answer("one event");
  clock.runPending();
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::success({sampleEvent("Dentist")}));
  clock.runPending();
  EXPECT_EQ(editor().calendarButton()->caption(), "1 Event");
}

TEST_F(RecordingScreenTest, TheCalendarOverlayClosesByItsDimmingOrItsOwnDismissal) {
  // Set before the result arrives, so that the search for events starts along with the done face.
  settings->set("calendarPluginEnabled", true);
  showDone();
  clock.runPending();
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::success({sampleEvent("Lunch")}));
  clock.runPending();
  EXPECT_FALSE(view->calendarSheet());
  editor().calendarButton()->click();
  ASSERT_TRUE(view->calendarSheet());
  EXPECT_TRUE(view->calendarDimming()->isVisible());
  savePicture("calendar");
  clickAt(QPoint(20, 20)); // the dimming layer, outside the sheet
  // The flow's flag and the screen agree: closing the overlay clears the flag and does not count
  // as a dismissal of the screen.
  EXPECT_FALSE(flow->showCalendarSheet());
  EXPECT_EQ(dismissed, 0); // the screen stays
  EXPECT_EQ(view->currentFace(), view->face(Kind::done));

  editor().calendarButton()->click();
  ASSERT_TRUE(view->calendarSheet());
  // The sheet is closed from inside its own button's click, so it is checked for being gone after
  // the deferred deletions have run; the flow's flag is cleared at once.
  view->calendarSheet()->findChild<QPushButton*>("dismiss")->click();
  EXPECT_FALSE(flow->showCalendarSheet());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(view->calendarSheet());
  EXPECT_EQ(dismissed, 0);
}

TEST_F(RecordingScreenTest, AFailedSaveShowsTheAlertOverTheKeptResult) {
  server.replyAlways({500, R"({"error":"db down"})"});
  showDone("Plans");
  editor().saveButton()->click();
  // The save goes through a real request to the test server, so the test waits for the failure
  // instead of just running the clock.
  ASSERT_TRUE(settle([&] { return flow->saveFailure().has_value(); }));
  EXPECT_TRUE(view->saveAlert()->isVisible());
  EXPECT_EQ(view->currentFace(), view->face(Kind::done));
  savePicture("save-failed");
  // Closes the alert alone: the text stays in the editor and the screen stays open, so the user
  // can save again.
  view->saveAlertButton()->click();
  EXPECT_FALSE(view->saveAlert()->isVisible());
  EXPECT_EQ(editor().editor()->toPlainText(), "Tidy words.");
  EXPECT_EQ(dismissed, 0);
}

// The ring and the waveform on their own, on the manual clock.
class RecordingIndicatorsTest : public ::testing::Test {
protected:
  // Widgets need a QApplication before they are constructed, and these tests do not go through the
  // screen's fixture.
  void SetUp() override { screenApp(); }
  ManualClock clock;
};

TEST_F(RecordingIndicatorsTest, TheRingFollowsItsCurveAndCompletesWithinAQuarterSecond) {
  TranscriptionProgressRing ring(clock);
  ring.show();
  EXPECT_EQ(ring.progress(), 0);
  EXPECT_TRUE(ring.isAnimating());
  clock.advanceSeconds(1);
  ring.advanceProgress();
  // The curve is steep at first: about 0.70 after one second. Five seconds later, at 6 s in all,
  // it has stopped at 0.92.
  EXPECT_NEAR(ring.progress(), 0.70, 0.005);
  clock.advanceSeconds(5);
  ring.advanceProgress();
  EXPECT_DOUBLE_EQ(ring.progress(), 0.92);
  ring.setComplete(true);
  // The timer state turns false at once, yet the fraction still runs from 0.92 to 1 over the next
  // 0.25 s. progress() reads the clock itself, so no tick is needed in between.
  EXPECT_FALSE(ring.isAnimating());
  clock.advanceSeconds(0.25);
  EXPECT_DOUBLE_EQ(ring.progress(), 1.0);
  // Completion is not taken back by a later false: the ring stays full for as long as it is shown.
  ring.setComplete(false);
  clock.advanceSeconds(1);
  ring.advanceProgress();
  EXPECT_DOUBLE_EQ(ring.progress(), 1.0);
  EXPECT_FALSE(ring.isAnimating());

  // Shown again: a new start time, a new curve.
  ring.hide();
  ring.show();
  // Hiding and showing clears the completion as well, otherwise the ring would start out full.
  EXPECT_EQ(ring.progress(), 0);
  EXPECT_TRUE(ring.isAnimating());
}

TEST_F(RecordingIndicatorsTest, ARingShownAlreadyCompleteStillRunsTo92) {
  TranscriptionProgressRing ring(clock);
  ring.setComplete(true);
  ring.show();
  // The value is already true, so this second call is no change and does not complete the ring.
  // After 8 s it still holds at 0.92 with its timer running.
  ring.setComplete(true);
  clock.advanceSeconds(8);
  ring.advanceProgress();
  EXPECT_DOUBLE_EQ(ring.progress(), 0.92);
  EXPECT_TRUE(ring.isAnimating());
}

TEST_F(RecordingIndicatorsTest, TheWaveformUpdatesOnlyWhileShown) {
  float level = 0;
  // The level is read through a reference to the local variable, so the later change to 1 reaches
  // the waveform without another call.
  MacVoiceWaveformView wave([&] { return level; }, clock, {});
  EXPECT_FALSE(wave.isUpdating());
  EXPECT_DOUBLE_EQ(wave.bars().barHeight(11, 180, 8), 14.4);
  wave.show();
  EXPECT_TRUE(wave.isUpdating());
  level = 1;
  // The level is smoothed, so one update is not enough: sixteen from 0 towards 1 bring it just
  // above 0.9899. They are made by hand, without waiting for the timer.
  for (int i = 0; i < 16; ++i)
    wave.updateBars();
  EXPECT_GT(wave.bars().previousLevel(), 0.9899);
  wave.hide();
  EXPECT_FALSE(wave.isUpdating());
}

} // namespace
} // namespace orv::test

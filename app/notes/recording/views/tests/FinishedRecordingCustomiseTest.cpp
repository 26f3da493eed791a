// The finished face's "Customise" on the whole screen: the flow with a scripted recorder and
// transcriber, the re-formatting through the real voice service against a recording backend on
// 127.0.0.1. The button opens the customise sheet over the screen; the picked output type's
// result lands in the editor. With ORV_RECORDING_PNG_DIR set, the open sheet is written there.
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/tests/RecordingFlowRig.h"
#include "app/notes/recording/tests/ReformatterFixture.h"
#include "app/notes/recording/views/CustomiseCard.h"
#include "app/notes/recording/views/CustomiseSheet.h"
#include "app/notes/recording/views/FinishedRecordingEditor.h"
#include "app/notes/recording/views/FullScreenRecordingView.h"
#include "app/notes/recording/views/RecordingActionButton.h"
#include "app/notes/recording/views/RecordingDimmingLayer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace orv::test {
namespace {

QApplication& customiseScreenApp() {
  static int argc = 1;
  static char name[] = "finished-recording-customise-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

class FinishedRecordingCustomiseTest : public ReformatterTest {
protected:
  void SetUp() override {
    customiseScreenApp();
    ReformatterTest::SetUp();
    // Each reply names the pocket type it was asked for, so the editor shows which one landed.
    server.script([](const RecordingServer::Recorded& r) {
      const std::string pocket = nlohmann::json::parse(r.body)["pocket_type"];
      return enhanced(pocket + " text",
                      pocket == "email" ? std::optional<std::string>("Follow-up") : std::nullopt);
    });
    cache = std::make_unique<NotesCacheManager>(tempFolder("recording-cache"), cacheKey);
    flow = std::make_unique<Flow>(
        Flow::Environment{recorder, transcriber, calendar, *client, *cache,
                          [] { return std::optional<User>(); }, pasteboard, *settings, clock, clock,
                          std::string("com.orvindle.mac"), [](const std::string&) {}, voice.get()},
        PocketType::note, [] {}, [](const Note&) {});
    view = std::make_unique<FullScreenRecordingView>(
        *flow, FullScreenRecordingView::Environment{clock, clock, *settings, nullptr, &templates});
    view->resize(900, 700);
  }
  void TearDown() override {
    view.reset();
    flow.reset();
    ReformatterTest::TearDown();
  }

  // From showing the screen to the done face with a tidied text and a title.
  void showDone() {
    view->show();
    clock.runPending();
    recorder->answerStart();
    flow->stopRecording();
    clock.runPending();
    recorder->answerStop(Flow::RecordingResult{{1, 2}, "take-7.m4a", -9});
    transcriber->answer("raw words about the visit", "Tidy words.", "Visit");
    clock.runPending();
  }
  FinishedRecordingEditor& editor() { return *view->finishedEditor(); }
  RecordingActionButton& customiseButton() { return *editor().customiseButton(); }
  CustomiseCard* card(const std::string& name) {
    for (auto* c : view->customiseSheet()->findChildren<CustomiseCard*>("outputCard"))
      if (c->name() == name)
        return c;
    return nullptr;
  }
  void savePicture(const char* name) {
    if (const char* dir = std::getenv("ORV_RECORDING_PNG_DIR"))
      view->grab().save(QString(dir) + "/" + name + ".png");
  }
  void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  std::shared_ptr<ScriptedFlowRecorder> recorder = std::make_shared<ScriptedFlowRecorder>();
  std::shared_ptr<ScriptedFlowTranscriber> transcriber =
      std::make_shared<ScriptedFlowTranscriber>();
  std::shared_ptr<ScriptedFlowCalendar> calendar = std::make_shared<ScriptedFlowCalendar>();
  MemoryCacheKey cacheKey;
  std::unique_ptr<NotesCacheManager> cache;
  TemplateManager templates{*settings};
  std::unique_ptr<Flow> flow;
  std::unique_ptr<FullScreenRecordingView> view;
};

TEST_F(FinishedRecordingCustomiseTest, CustomiseOpensTheSheetAndThePickLandsInTheEditor) {
  showDone();
  ASSERT_EQ(view->currentFace(), view->face(Kind::done));
  ASSERT_FALSE(customiseButton().isHidden());
  EXPECT_EQ(customiseButton().caption(), "Customise");
  EXPECT_EQ(view->customiseSheet(), nullptr);

  // The user's own edit is replaced by the re-formatting.
  editor().editor()->setPlainText("my own edit");
  customiseButton().click();
  ASSERT_NE(view->customiseSheet(), nullptr);
  EXPECT_TRUE(view->customiseSheet()->isVisible());
  EXPECT_TRUE(view->customiseDimming()->isVisible());
  EXPECT_EQ(view->customiseSheet()->transcript(), "raw words about the visit");
  ASSERT_TRUE(pumpUntil([this] { return flow->preProcessedResults().size() == 5; }));
  EXPECT_EQ(server.count(), 5u);
  for (const auto& r : server.requests())
    EXPECT_EQ(bodyOf(r)["text"], "raw words about the visit");
  savePicture("customise");

  // Email was prepared: the pick sends nothing more and lands with the next turn of the loop.
  CustomiseCard* email = card("Email");
  ASSERT_NE(email, nullptr);
  email->click();
  EXPECT_EQ(view->customiseSheet(), nullptr);
  EXPECT_FALSE(flow->showCustomiseSheet());
  EXPECT_EQ(customiseButton().caption(), "Working...");
  EXPECT_TRUE(customiseButton().busy());
  EXPECT_FALSE(customiseButton().isEnabled());
  savePicture("customise-working");
  customiseButton().click(); // disabled: nothing happens
  EXPECT_FALSE(flow->showCustomiseSheet());
  flushDeletes();

  clock.runPending();
  EXPECT_EQ(editor().editor()->toPlainText(), "email text");
  EXPECT_EQ(flow->editableText(), "email text");
  EXPECT_EQ(flow->editableTitle(), "Follow-up");
  EXPECT_EQ(flow->recordingState(),
            RecordingState::done("raw words about the visit", "email text", "Follow-up"));
  EXPECT_EQ(pasteboard.current, "email text"); // auto-copy is on when never set
  EXPECT_EQ(editor().copyButton()->caption(), "Copied!");
  EXPECT_EQ(customiseButton().caption(), "Customise");
  EXPECT_TRUE(customiseButton().isEnabled());
  EXPECT_EQ(server.count(), 5u);

  // A type that comes back without a title keeps the one on screen.
  customiseButton().click();
  ASSERT_NE(view->customiseSheet(), nullptr);
  ASSERT_NE(card("Quick List"), nullptr);
  card("Quick List")->click();
  clock.runPending();
  EXPECT_EQ(editor().editor()->toPlainText(), "list text");
  EXPECT_EQ(flow->editableTitle(), "Follow-up");
  EXPECT_EQ(server.count(), 5u); // opening again prepares nothing
}

TEST_F(FinishedRecordingCustomiseTest, BackdropClosesTheSheetAndANewRecordingStartsAfresh) {
  showDone();
  customiseButton().click();
  ASSERT_NE(view->customiseDimming(), nullptr);
  QTest::mouseClick(view->customiseDimming(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(flow->showCustomiseSheet());
  EXPECT_EQ(view->customiseSheet(), nullptr);
  EXPECT_EQ(view->currentFace(), view->face(Kind::done)); // the screen stays
  flushDeletes();
  ASSERT_TRUE(pumpUntil([this] { return flow->preProcessedResults().size() == 5; }));

  // Re-record while a pick is on its way: the old recording's result never lands.
  customiseButton().click();
  card("Email")->click();
  flow->restartRecording();
  EXPECT_TRUE(flow->preProcessedResults().empty());
  EXPECT_FALSE(flow->isEnhancingInline());
  clock.runPending();
  EXPECT_EQ(flow->recordingState().kind, Kind::starting);
  EXPECT_EQ(customiseButton().caption(), "Customise");
  EXPECT_NE(flow->editableText(), "email text");
}

} // namespace
} // namespace orv::test

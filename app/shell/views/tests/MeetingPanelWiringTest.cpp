// The live meeting panel on the application's own meeting wiring: the two-track capture over a
// scripted sound server, the session engine with the on-device analyst over a scripted local
// model server on 127.0.0.1, the agent launcher started as a child with a stand-in `claude` on
// PATH, the hand-off that attaches the panel, and the panel's views on the offscreen platform.
// Every control is pressed as the user would press it.
#include "app/agents/tests/LauncherTestSupport.h"
#include "app/meetings/MeetingAgentJobClient.h"
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingRepoResolver.h"
#include "app/meetings/MeetingSessionCoordinator.h"
#include "app/meetings/capture/MeetingCaptureService.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/meetings/hotkeys/MeetingHandoff.h"
#include "app/meetings/panel/views/MeetingActionCardView.h"
#include "app/meetings/panel/views/MeetingActionsSection.h"
#include "app/meetings/panel/views/MeetingLivePanel.h"
#include "app/meetings/panel/views/MeetingRepoMenuButton.h"
#include "app/meetings/panel/views/MeetingReviewCardRow.h"
#include "app/meetings/panel/views/MeetingReviewEvidenceRow.h"
#include "app/meetings/panel/views/MeetingReviewJobRow.h"
#include "app/meetings/panel/views/MeetingReviewQuestionRow.h"
#include "app/meetings/panel/views/MeetingReviewSegmentControl.h"
#include "app/meetings/panel/views/MeetingReviewView.h"
#include "app/meetings/panel/views/MeetingTopicCardView.h"
#include "app/meetings/panel/views/MeetingTopicsSection.h"
#include "app/meetings/panel/views/MeetingTranscriptSection.h"
#include "app/shell/AppMeetingPrompt.h"
#include "app/shell/AppMeetingServices.h"
#include "app/shell/AppMeetingSession.h"
#include "app/shell/tests/MeetingTone.h"
#include "app/shell/tests/MeetingTrackDoubles.h"
#include "app/testkit/AccessibleNamed.h"
#include "app/testkit/WidgetScreenshot.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingSessionSnapshot.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/tests/IpcTestSupport.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "platform/screens/ScriptedScreens.h"
#include "services/tarnwick/tests/FakeClaude.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <thread>

namespace orv {
namespace {

using testing::accessibleNamed;

namespace fs = std::filesystem;
using test::RecordingServer;
using namespace std::chrono_literals;
using testing::HearingTranscriber;
using testing::SilentDiariser;

const char* const launcherServiceName = ORV_BUNDLE_ID ".Tarnwick";
const fs::path launcherProgram = ORV_TARNWICK;

// What the meeting says, one line a second on each track.
const std::vector<std::string> micLines{
    "the invoice rounding is wrong for the billing service and we need it fixed this week",
    "i can look at the billing code after lunch and open a branch for the fix"};
const std::vector<std::string> systemLines{
    "customers see one cent too much on every invoice since the last billing release",
    "fine then we ship the rounding fix on friday with the billing release notes"};

// The project the meeting is about, named for this process: tests running side by side each
// find their own repository in ~/Code.
std::string projectName() {
  return "billing" + std::to_string(::getpid());
}

// The model's answer to a slice.
std::string sliceAnswer() {
  nlohmann::json answer = {{"topicTitle", projectName()},
                           {"actions", {{{"owner", ""}, {"task", "Fix the invoice rounding"}}}},
                           {"decisions", {"Ship the fix on Friday"}},
                           {"summaryLine", "The invoice rounding bug."}};
  return answer.dump();
}

QApplication& application() {
  static int argc = 1;
  static char name[] = "orv-meeting-panel-wiring-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// The launcher keeps its repositories in the account's own ~/Code.
fs::path accountHome() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
    return entry->pw_dir;
  return std::getenv("HOME");
}

void git(const fs::path& folder, const std::string& arguments) {
  const std::string command = "git -C '" + folder.string() +
                              "' -c user.name=Test -c user.email=test@example.invalid "
                              "-c commit.gpgsign=false " +
                              arguments + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void makeRepository(const fs::path& folder) {
  fs::create_directories(folder);
  git(folder, "init -q -b main");
  test::writeFile(folder / "README", "billing\n", 0644);
  git(folder, "add README");
  git(folder, "commit -qm Start");
}

std::string successStream() {
  nlohmann::json progress = {
      {"type", "assistant"},
      {"message", {{"content", {{{"type", "text"}, {"text", "Rounded the totals"}}}}}}};
  nlohmann::json result = {{"type", "result"}, {"subtype", "success"}, {"result", "All done"}};
  return progress.dump() + "\n" + result.dump() + "\n";
}

class MeetingPanelWiringTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!IpcPeerCheck::admitsTestPeers())
      GTEST_SKIP() << "the launcher admits the test program only in builds configured with "
                      "-DORV_IPC_TEST_PEERS=ON";
    application();
    base = fs::canonical(temp.path());
    for (const char* name : {"PATH", "XDG_DATA_HOME", "FAKE_CLAUDE_RECORD", "FAKE_CLAUDE_MODE",
                             "FAKE_CLAUDE_STREAM", "FAKE_CLAUDE_HELP", "FAKE_CLAUDE_TICKS"})
      savedEnvironment.save(name);
    ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    test::installFakeClaude(base / "bin");
    test::writeFile(base / "stream", successStream(), 0644);
    fs::create_directories(base / "record");
    ::setenv("PATH", ((base / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    ::setenv("FAKE_CLAUDE_RECORD", (base / "record").c_str(), 1);
    ::setenv("FAKE_CLAUDE_MODE", "commit", 1);
    ::setenv("FAKE_CLAUDE_STREAM", (base / "stream").c_str(), 1);
    ::setenv("FAKE_CLAUDE_HELP",
             "Usage: claude [options]\n --output-format --verbose --permission-mode "
             "--strict-mcp-config --mcp-config --settings --allowedTools --setting-sources "
             "--tools --no-session-persistence --no-chrome --disable-slash-commands",
             1);
    ::setenv("FAKE_CLAUDE_TICKS", "20", 1);

    // A repository the catalogue lists and the launcher accepts.
    codeFolder = accountHome() / "Code" / ("orv-panel-wiring-" + std::to_string(::getpid()));
    repository = codeFolder / projectName();
    makeRepository(repository);

    server.script([](const RecordingServer::Recorded& r) {
      if (r.target == "/v1/models")
        return RecordingServer::modelList({"tiny"});
      if (r.body.find("topic outline") != std::string::npos)
        return RecordingServer::chatCompletion("Billing rounding");
      return RecordingServer::chatCompletion(sliceAnswer());
    });
    settings.set("onDeviceModelAddress", "http://127.0.0.1:" + std::to_string(server.port()));
    settings.set("onDeviceModelName", std::string("tiny"));

    clock.setWallNow(WallTime(std::chrono::seconds(1'800'000'000)));
    audio.setSources({mic, monitor});
    audio.setDefaultOutputMonitor(monitor);
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 0, 1)});
    makeServices();
    makeHandoff();
  }

  void TearDown() override {
    handoff.reset();
    services.reset();
    clock.runPending();
    testing::stopLauncher(launcherServiceName);
    savedEnvironment.restore();
    std::error_code ignored;
    fs::remove_all(codeFolder, ignored);
    fs::remove(codeFolder.parent_path(), ignored); // only when this test made it
    fs::remove(settingsFile, ignored);
  }

  void makeServices() {
    AppMeetingServices::Parts parts;
    parts.makeCapture = [this] {
      return std::make_unique<MeetingCaptureService>(MeetingCaptureService::Environment{
          audio, [this] { return std::optional(mic); }, clock, clock, {}});
    };
    parts.sessionDependencies = [this] {
      MeetingSessionDependencies deps;
      deps.makeTranscriber = [](MeetingTrack track) {
        return std::make_shared<HearingTranscriber>(
            track, track == MeetingTrack::microphone ? micLines : systemLines);
      };
      deps.makeDiariser = [](MeetingTrack, MeetingSessionDependencies::Turns) {
        return std::make_shared<SilentDiariser>();
      };
      deps.jobs = jobs;
      deps.repos = std::make_shared<MeetingRepoResolver>(*jobs);
      deps.store = std::make_shared<MeetingSessionStore>(base / "sessions");
      return deps;
    };
    parts.modelClient = modelClient;
    parts.readRoster = [] {
      MeetParticipantsReader::Roster roster;
      roster.others = {"Priya Shah"};
      return roster;
    };
    services = std::make_unique<AppMeetingServices>(settings, clock, clock, meetCoordinator,
                                                    std::move(parts));
  }

  void makeHandoff() {
    MeetingHandoff::Environment env{[this] { return services->isCapturing(); },
                                    [] { return false; }, [] { return true; },
                                    [](const std::string&, const std::string&) {}, [] {}};
    env.services = services.get();
    env.main = &clock;
    env.canMakeTranscripts = [] { return true; };
    env.makeLivePanel = [this](std::shared_ptr<MeetingLiveModel> model) {
      MeetingPanelView::Services views{clock, clock, pasteboard, notifications, &settings};
      return std::make_shared<MeetingPanelController>(
          std::move(model), MeetingPanelController::Environment{screens, clock, clock,
                                                                MeetingLivePanel::factory(views)});
    };
    handoff = std::make_unique<MeetingHandoff>(std::move(env));
  }

  // Runs the main executor (and Qt's events) until `done` holds; `step` of manual time passes
  // on each round, for the polls and animations that wait on the clock.
  template <class Done> bool settle(Done done, double step = 0, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      clock.runPending();
      QApplication::processEvents();
      if (step > 0)
        clock.advanceSeconds(step);
      std::this_thread::sleep_for(2ms);
    }
    QApplication::processEvents();
    return done();
  }

  // Both tracks get `seconds` of a tone in 0.1 s buffers, in step with the clock.
  void play(double seconds) {
    testing::playMeetingTone(audio, clock, seconds, 1ms); // the session's pipelines have threads
  }

  AppMeetingSession& session() { return static_cast<AppMeetingSession&>(*handoff->meetingSession); }
  MeetingLiveModel& model() { return *handoff->meetingSession->model(); }
  MeetingLivePanel& panel() {
    return *static_cast<MeetingLivePanel*>(handoff->meetingPanel->panel());
  }
  MeetingPanelView& view() { return *panel().view(); }

  // Starts the recording through the hand-off and plays a meeting long enough for the analyst's
  // first slice; the panel shows its topics, actions and decisions.
  void recordMeeting() {
    ASSERT_TRUE(handoff->startMeetingRecording());
    ASSERT_TRUE(settle([&] {
      return session().coordinator() && model().phase.get() == MeetingSessionPhase::recording;
    }));
    play(6);
    ASSERT_TRUE(settle(
        [&] { return !model().activeInsights().empty() && !model().activeTopics().empty(); }, 0.1))
        << model().segments.get().size() << " segments";
    handoff->openLivePanel();
    ASSERT_TRUE(settle([&] { return handoff->meetingPanel->panel() && panel().isVisible(); }));
  }

  // Stops the capture and finishes the session as the stop path does; the hand-off shows the
  // review when the session left cards.
  void stopMeeting() {
    services->detachLiveConsumers();
    services->detachWindowConsumer();
    ASSERT_TRUE(services->stopCapture().ok());
    auto task = handoff->endLiveMeetingSession();
    ASSERT_TRUE(task);
    ASSERT_TRUE(settle([&] { return model().phase.get() == MeetingSessionPhase::awaitingReview; }));
    ASSERT_TRUE(settle([&] { return view().review() && view().review()->isVisible(); }, 0.05));
  }

  // Records a meeting and stops it, up to its review on the panel.
  void recordAndStopMeeting() {
    recordMeeting();
    if (HasFatalFailure())
      return;
    stopMeeting();
  }

  // Answers Yes to the first question of a card of the review.
  void answerYes(MeetingReviewView& review, const std::string& cardID) {
    review.cardRow(cardID)->questionRows()[0]->control()->yesButton()->click();
    settle([] { return true; });
  }

  const MeetingInsight& insight(MeetingInsightKind kind) {
    const auto& all = model().insights.get();
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& i) { return i.kind == kind; });
    EXPECT_NE(it, all.end());
    return *it;
  }

  std::optional<MeetingSessionSnapshot> savedSnapshot() {
    const fs::path folder =
        MeetingSessionStore(base / "sessions").sessionDirectory(model().sessionID.get());
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().extension() != ".json")
        continue;
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(text);
      if (decoded)
        return std::move(*decoded);
    }
    return std::nullopt;
  }

  // The panel as it shows once its entrance animations have run, saved for a look.
  bool shot(const std::string& name) {
    for (int i = 0; i < 20; ++i) {
      clock.advanceSeconds(0.05);
      clock.runPending();
      QApplication::processEvents();
    }
    return testing::rendersSomething(panel(), name);
  }

  // The transcript tab shows the segment in view, flashing.
  void expectRevealed(const std::string& segmentID, int line) {
    SCOPED_TRACE("revealed at line " + std::to_string(line));
    EXPECT_EQ(view().selectedTab(), MeetingPanelViewTab::transcript);
    auto* transcript = dynamic_cast<MeetingTranscriptSection*>(view().section());
    ASSERT_NE(transcript, nullptr);
    EXPECT_EQ(transcript->state().flashingSegmentID(), std::optional(segmentID));
    QWidget* row = transcript->row(segmentID);
    ASSERT_NE(row, nullptr) << segmentID;
    QWidget* viewport = transcript->list()->viewport();
    const int top = row->mapTo(viewport, QPoint(0, 0)).y();
    EXPECT_GE(top + row->height(), 0) << "the line is in view";
    EXPECT_LE(top, viewport->height()) << "the line is in view";
  }

  test::PrivateRuntimeDir runtime;
  test::TempFolder temp;
  fs::path base;
  fs::path codeFolder;
  fs::path repository;
  ManualClock clock;
  fs::path settingsFile = fs::temp_directory_path() /
                          ("orv-panel-wiring-settings-" + std::to_string(::getpid()) + ".json");
  SettingsStore settings{settingsFile};
  RecordingServer server;
  WorkerPool pool{2};
  HttpSession http;
  std::shared_ptr<LocalModelClient> modelClient = LocalModelClient::make(
      http, clock, pool, [this] { return LocalModelParameters::fromSettings(settings); });
  // Its time-outs run in real time, as the launcher's work does.
  std::shared_ptr<MeetingAgentJobClient> jobs = std::make_shared<MeetingAgentJobClient>(
      MeetingAgentJobClient::Configuration{launcherServiceName, launcherProgram}, pool);
  AppMeetingPrompt prompt; // logged: no notch
  GoogleMeetRecordingCoordinator meetCoordinator{{clock, clock, settings, prompt}};
  ScriptedAudioSystem audio;
  AudioSource mic{1, "mic", "Microphone", {16000, 1}};
  AudioSource monitor{2, "out.monitor", "Monitor of Output", {16000, 1}, true};
  ScriptedScreens screens;
  ScriptedPasteboard pasteboard;
  NotificationCenter& notifications = NotificationCenter::defaultCenter();
  std::unique_ptr<AppMeetingServices> services;
  std::unique_ptr<MeetingHandoff> handoff;

  testing::SavedEnvironment savedEnvironment;
};

TEST_F(MeetingPanelWiringTest, TheLiveTabsConfirmEditDismissAndRevealThroughTheSession) {
  recordMeeting();
  if (HasFatalFailure())
    return;
  // The local model server is ready, so the session analyses on the device, with the roster's
  // names for its speakers.
  MeetingSessionCoordinator& engine = *session().coordinator();
  EXPECT_NE(engine.deps.onDevice, nullptr);
  EXPECT_FALSE(engine.hasScheduler());
  EXPECT_EQ(engine.rosterNames(), std::vector<std::string>{"Priya Shah"});

  const MeetingInsight action = insight(MeetingInsightKind::action);
  const MeetingInsight decision = insight(MeetingInsightKind::decision);
  ASSERT_FALSE(action.evidenceSegmentIDs.empty());

  // Actions tab: Confirm, then Edit with Return, then Dismiss on the decision.
  view().selectTab(MeetingPanelViewTab::actions);
  auto actions = [&] { return dynamic_cast<MeetingActionsSection*>(view().section()); };
  ASSERT_NE(actions(), nullptr);
  ASSERT_NE(actions()->card(action.id), nullptr);
  actions()->card(action.id)->button("Confirm")->click();
  settle([] { return true; });
  EXPECT_EQ(insight(MeetingInsightKind::action).status, MeetingInsightStatus::confirmed);
  EXPECT_TRUE(insight(MeetingInsightKind::action).userLocked);

  actions()->card(action.id)->button("Edit")->click();
  QLineEdit* field = actions()->card(action.id)->editField();
  field->setText("  Fix the invoice rounding and add a test  ");
  QTest::keyClick(field, Qt::Key_Return);
  settle([] { return true; });
  EXPECT_EQ(insight(MeetingInsightKind::action).text, "Fix the invoice rounding and add a test");
  EXPECT_EQ(insight(MeetingInsightKind::action).status, MeetingInsightStatus::changed);

  actions()->card(decision.id)->button("Dismiss")->click();
  settle([] { return true; });
  EXPECT_EQ(insight(MeetingInsightKind::decision).status, MeetingInsightStatus::withdrawn);
  EXPECT_EQ(actions()->card(decision.id), nullptr) << "a dismissed decision leaves the tab";
  // Each decision is on disk at once.
  auto snapshot = savedSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->insights, model().insights.get());

  // The action's "from m:ss" link: the transcript tab, scrolled to the line, flashing.
  const std::string evidence = action.evidenceSegmentIDs.front();
  QPushButton* link = actions()->card(action.id)->evidenceLink();
  ASSERT_NE(link, nullptr);
  link->click();
  settle([] { return true; });
  expectRevealed(evidence, __LINE__);
  EXPECT_TRUE(shot("meeting-wiring-actions-reveal"));

  // Topics: a click on an excerpt line of the expanded card, and "Jump to transcript".
  const MeetingTopic topic = model().activeTopics().front();
  view().selectTab(MeetingPanelViewTab::topics);
  auto* topics = dynamic_cast<MeetingTopicsSection*>(view().section());
  ASSERT_NE(topics, nullptr);
  topics->toggleExpand(topic.id);
  ASSERT_TRUE(topics->card(topic.id)->clickJump());
  settle([] { return true; });
  expectRevealed(topic.segmentIDs.back(), __LINE__);

  view().selectTab(MeetingPanelViewTab::topics);
  topics = dynamic_cast<MeetingTopicsSection*>(view().section());
  topics->toggleExpand(topic.id);
  ASSERT_TRUE(topics->card(topic.id)->clickExcerptLine(topic.segmentIDs.back()));
  settle([] { return true; });
  expectRevealed(topic.segmentIDs.back(), __LINE__);

  // The panel's Close hides it; a reveal brings it back.
  view().closeButton()->click();
  ASSERT_TRUE(settle([&] { return !panel().isVisible(); }, 0.05));
  model().onRevealSegment(evidence);
  ASSERT_TRUE(settle([&] { return panel().isVisible(); }, 0.05));
  expectRevealed(evidence, __LINE__);
}

TEST_F(MeetingPanelWiringTest, TheReviewStoresAnswersAndSendsApprovedPromptsToTheLauncher) {
  recordAndStopMeeting();
  if (HasFatalFailure())
    return;
  MeetingReviewView& review = *view().review();
  ASSERT_EQ(review.cardIDs().size(), 1u);
  const std::string cardID = review.cardIDs().front();
  MeetingReviewCardRow* row = review.cardRow(cardID);
  ASSERT_NE(row, nullptr);

  // An evidence line shows the transcript over the review, at that line; "Back to review"
  // returns.
  const auto evidence = row->evidenceRows();
  ASSERT_FALSE(evidence.empty());
  const std::string line = model().reviewCards.get().front().evidenceSegmentIDs.front();
  evidence.front()->click();
  settle([] { return true; });
  EXPECT_TRUE(view().showsTabsOverReview());
  expectRevealed(line, __LINE__);
  EXPECT_TRUE(shot("meeting-wiring-review-reveal"));
  view().backToReviewButton()->click();
  settle([] { return true; });
  EXPECT_FALSE(view().showsTabsOverReview());
  ASSERT_TRUE(review.isVisible());

  // The repository menu lists the catalogue's match; "Skip this one" and the match are stored.
  const std::string billing = repository.string();
  auto menuAction = [&](const QString& text) -> QAction* {
    for (QAction* a : review.cardRow(cardID)->repoMenu()->actions())
      if (a->text() == text || a->text() == "✓ " + text || a->data().toString() == text)
        return a;
    return nullptr;
  };
  ASSERT_NE(menuAction("Skip this one"), nullptr);
  menuAction("Skip this one")->trigger();
  settle([] { return true; });
  EXPECT_EQ(model().reviewCards.get().front().chosenRepoPath, std::optional<std::string>(""));

  // Yes is stored, and on disk; Send stays off while the card is skipped.
  answerYes(review, cardID);
  EXPECT_EQ(model().reviewCards.get().front().questions.front().answer, MeetingAnswer::yes);
  auto snapshot = savedSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->reviewCards, model().reviewCards.get());
  EXPECT_FALSE(review.sendButton()->isEnabled());

  QAction* repo = menuAction(QString::fromStdString(billing));
  ASSERT_NE(repo, nullptr) << "the catalogue lists " << billing;
  // The menu as a screen reader and the keyboard reach it: the button, found by name, opens
  // it; while it is open its rows are found by name under the button; the arrow keys make a
  // candidate the current row, which is highlighted; pressing the candidate by name chooses it.
  QAccessibleInterface* menuButton = accessibleNamed(
      QAccessible::queryAccessibleInterface(view().window()), "Repository: Choose a repo");
  ASSERT_NE(menuButton, nullptr) << "the closed menu's button is in the window's tree";
  EXPECT_EQ(menuButton->childCount(), 0) << "a closed menu lists no rows";
  QMenu* menu = review.cardRow(cardID)->repoMenu();
  auto* candidate = static_cast<QWidgetAction*>(repo)->defaultWidget();
  ASSERT_NE(candidate, nullptr);
  bool pressedInMenu = false;
  QTimer watch; // the menu runs its own event loop: the checks run from it
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!menu->isVisible() || pressedInMenu)
      return;
    pressedInMenu = true;
    EXPECT_TRUE(menuButton->state().expanded);
    EXPECT_NE(accessibleNamed(menuButton, "✓ Skip this one"), nullptr);
    const QPoint inCandidate(4, candidate->height() / 2);
    const QColor plain = candidate->grab().toImage().pixelColor(inCandidate);
    QTest::keyClick(menu, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(menu->activeAction(), repo) << "the first row is the current one";
    EXPECT_NE(candidate->grab().toImage().pixelColor(inCandidate), plain)
        << "the keyboard's current row is highlighted";
    testing::rendersSomething(*menu, "meeting-wiring-repo-menu-keyboard");
    QAccessibleInterface* row = accessibleNamed(menuButton, repo->text());
    ASSERT_NE(row, nullptr) << "the candidate is found by name while the menu is open";
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  });
  watch.start();
  menuButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(settle([&] { return pressedInMenu && !menu->isVisible(); }));
  watch.stop();
  settle([] { return true; });
  EXPECT_EQ(model().reviewCards.get().front().chosenRepoPath, std::optional(billing));
  EXPECT_EQ(menuButton->childCount(), 0);
  ASSERT_TRUE(review.sendButton()->isEnabled());
  EXPECT_TRUE(shot("meeting-wiring-review-answered"));

  // Send: the launcher takes the job; its row shows with Cancel until it ends, then its result.
  review.sendButton()->click();
  settle([] { return true; });
  EXPECT_EQ(model().phase.get(), MeetingSessionPhase::running);
  ASSERT_EQ(model().jobs.get().size(), 1u);
  const std::string jobID = model().jobs.get().front().id;
  EXPECT_EQ(model().reviewCards.get().front().jobID, std::optional(jobID));
  ASSERT_TRUE(settle([&] { return review.jobRow(jobID) != nullptr; }));
  EXPECT_TRUE(review.jobRow(jobID)->cancelButton() &&
              review.jobRow(jobID)->cancelButton()->isVisibleTo(&review));
  ASSERT_TRUE(settle(
      [&] {
        const auto& job = model().jobs.get().front();
        return job.status == MeetingAgentJobStatus::succeeded;
      },
      MeetingSessionCoordinator::jobPollSeconds))
      << "job: " << int(model().jobs.get().front().status) << " "
      << (model().jobs.get().front().blockers.empty() ? ""
                                                      : model().jobs.get().front().blockers[0]);
  const MeetingAgentJob job = model().jobs.get().front();
  EXPECT_EQ(job.resultSummary, std::optional<std::string>("All done"));
  EXPECT_TRUE(job.branch.has_value());
  EXPECT_EQ(job.repoPath, billing);
  ASSERT_TRUE(settle([&] { return model().phase.get() == MeetingSessionPhase::completed; }));
  settle([] { return true; });
  ASSERT_NE(review.jobRow(job.id), nullptr);
  EXPECT_FALSE(review.jobRow(job.id)->cancelButton()->isVisibleTo(&review));
  EXPECT_TRUE(shot("meeting-wiring-job-done"));

  // The stand-in agent ran in the job's worktree, with the approved task as its prompt.
  bool ranTheTask = false;
  for (const auto& entry : fs::directory_iterator(base / "record"))
    if (entry.path().extension() == ".args" &&
        test::readFile(entry.path()).find("Fix the invoice rounding") != std::string::npos)
      ranTheTask = true;
  EXPECT_TRUE(ranTheTask);
  EXPECT_TRUE(handoff->meetingPanel->panel()->isVisible()) << "the jobs stay in view";
}

TEST_F(MeetingPanelWiringTest, CancelStopsARunningJob) {
  ::setenv("FAKE_CLAUDE_TICKS", "600", 1); // the agent would take 30 s
  recordAndStopMeeting();
  if (HasFatalFailure())
    return;
  MeetingReviewView& review = *view().review();
  const std::string cardID = review.cardIDs().front();
  answerYes(review, cardID);
  for (QAction* a : review.cardRow(cardID)->repoMenu()->actions())
    if (a->data().toString() == QString::fromStdString(repository.string()))
      a->trigger();
  settle([] { return true; });
  review.sendButton()->click();
  ASSERT_TRUE(
      settle([&] { return model().jobs.get().front().status == MeetingAgentJobStatus::running; },
             MeetingSessionCoordinator::jobPollSeconds));
  const std::string jobID = model().jobs.get().front().id;
  settle([] { return true; });
  ASSERT_NE(review.jobRow(jobID), nullptr);
  review.jobRow(jobID)->cancelButton()->click();
  settle([] { return true; });
  EXPECT_EQ(model().jobs.get().front().status, MeetingAgentJobStatus::cancelled);
  // The launcher cancels it too: its own record says so, and the session is done.
  ASSERT_TRUE(settle([&] { return model().phase.get() == MeetingSessionPhase::completed; },
                     MeetingSessionCoordinator::jobPollSeconds));
  EXPECT_EQ(model().jobs.get().front().status, MeetingAgentJobStatus::cancelled);
  EXPECT_TRUE(model().jobs.get().front().finishedAt.has_value());
  const fs::path journal = base / "data/Orvindle/Meetings/Jobs" / jobID / "job.json";
  ASSERT_TRUE(fs::exists(journal));
  EXPECT_NE(test::readFile(journal).find("\"status\":\"cancelled\""), std::string::npos)
      << test::readFile(journal);
}

TEST_F(MeetingPanelWiringTest, SkipSavesTheNotesWithoutAJobAndClosesThePanel) {
  recordAndStopMeeting();
  if (HasFatalFailure())
    return;
  MeetingReviewView& review = *view().review();
  const std::string cardID = review.cardIDs().front();
  answerYes(review, cardID);
  review.skipButton()->click();
  settle([] { return true; });
  EXPECT_EQ(model().phase.get(), MeetingSessionPhase::completed);
  EXPECT_TRUE(model().jobs.get().empty());
  EXPECT_EQ(model().reviewCards.get().front().chosenRepoPath, std::optional<std::string>(""));
  auto snapshot = savedSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->phase, MeetingSessionPhase::completed);
  EXPECT_EQ(snapshot->reviewCards, model().reviewCards.get());
  ASSERT_TRUE(settle([&] { return !panel().isVisible(); }, 0.05)) << "the review is done with";
}

} // namespace
} // namespace orv

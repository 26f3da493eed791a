// The agent handoff sheet on a private X server over the real client and launcher, with the fake
// `claude` and a terminal that runs the handoff at once.
#include "app/agents/views/AgentHandoffView.h"
#include "base/tests/PictureFolder.h"

#include "app/agents/AgentNotesConnection.h"
#include "app/agents/tests/AgentHandoffTestSupport.h"
#include "app/agents/tests/AgentNotesBridgeTestSupport.h"
#include "app/agents/views/FileViewerReveal.h"
#include "app/agents/views/GeneralAgentHandoffView.h"
#include "app/agents/views/ProjectPromptReviewView.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/testkit/XvfbSession.h"
#include "base/tests/RunUntil.h"
#include "platform/screens/ReduceMotion.h"

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The sheet runs on the private X server, with a private session bus, as on a desktop. False
// when this process already has an application of another kind (the whole program run at once).
bool handoffDesktop() {
  if (QCoreApplication::instance())
    return QGuiApplication::platformName() == "xcb";
  orv::testing::XvfbSession::withAccessibilityBus();
  orv::testing::XvfbSession::ensure();
  return true;
}

// The file manager's ShowItems on a private session bus, recording what it was asked to show.
class RecordingFileViewer : public QDBusVirtualObject {
public:
  std::vector<QStringList> shown;

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "ShowItems")
      return false;
    shown.push_back(message.arguments().value(0).toStringList());
    connection.send(message.createReply());
    return true;
  }
  QString introspect(const QString&) const override {
    return "<interface name=\"org.freedesktop.FileManager1\"><method name=\"ShowItems\">"
           "<arg type=\"as\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/></method>"
           "</interface>";
  }
};

class AgentHandoffViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!handoffDesktop())
      GTEST_SKIP() << "needs its own process with the private X server (ctest runs it so)";
    if (!test::AgentHandoffLauncher::admitted())
      GTEST_SKIP() << "the test program is admitted by the launcher only in builds configured "
                      "with -DORV_IPC_TEST_PEERS=ON (scripts/test.sh)";
    // The desktop's reduce-motion key is read through dconf, whose connection to the test's
    // private session bus would end the process when that bus goes away: a fixed answer here.
    ReduceMotion::setReader([] { return false; });
    launcher.emplace();
    notes = std::make_unique<AgentNotesConnection>(
        launcher->store,
        test::bridgeOptions(launcher->data.path() / "Agent Connection/connection.json",
                            launcher->clock));
  }
  void TearDown() override {
    sheet.reset();
    notes.reset();
    launcher.reset();
  }
  void present(const std::string& transcript = "We agreed to ship the site on Friday.",
               const std::string& note = "Site on Friday; app fix next week.") {
    sheet = std::make_unique<AgentHandoffView>("Weekly sync", transcript, note,
                                               launcher->services(), *notes);
    sheet->show();
    QApplication::processEvents();
  }
  // Runs the launcher's outcomes and Qt's events until `done` holds.
  template <class Done> bool settle(Done done) {
    return test::runUntil(launcher->clock, [&] {
      QApplication::processEvents();
      return done();
    });
  }
  void shot(const std::string& name) {
    QApplication::processEvents();
    auto file = orv::testing::pictureFolder("agents") / (name + ".png");
    EXPECT_TRUE(sheet->grab().save(QString::fromStdString(file.string()), "PNG")) << file;
  }
  ProjectPromptReviewView& project() { return *sheet->projectTab(); }
  GeneralAgentHandoffView& general() { return *sheet->generalTab(); }

  std::optional<test::AgentHandoffLauncher> launcher;
  std::unique_ptr<AgentNotesConnection> notes;
  std::unique_ptr<AgentHandoffView> sheet;
};

// Escape is "Done", which stays pressable during a preparation: the sheet closes at once and the
// preparation is cancelled.
TEST_F(AgentHandoffViewTest, EscapeDuringAPreparationCancelsItAndCloses) {
  present();
  ::setenv("FAKE_CLAUDE_TICKS", "200", 1); // long enough to be running still
  project().contextField()->setPlainText("Project register in Drive");
  project().prepareButton()->click();
  ASSERT_TRUE(project().model().preparing());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(sheet.get(), &escape);
  EXPECT_FALSE(sheet->isVisible());
  // The helper's job was cancelled: it ends without drafts, long before its own end.
  ASSERT_TRUE(settle([&] { return !project().model().preparing(); }));
  EXPECT_FALSE(project().model().drafts());
  EXPECT_EQ(project().model().errorMessage(),
            std::optional<std::string>(ProjectPromptReviewModel::cancelledText));
  ::unsetenv("FAKE_CLAUDE_TICKS");
}

TEST_F(AgentHandoffViewTest, BusyTabLocksTheSwitchAndTheDismissal) {
  present();
  EXPECT_EQ(sheet->size(), QSize(650, 760));
  EXPECT_EQ(sheet->tabArea()->currentIndex(), 0) << "opens on project prompts";
  EXPECT_EQ(sheet->tabArea()->count(), 2);
  shot("agent-handoff-preparation");

  ::setenv("FAKE_CLAUDE_TICKS", "20", 1); // about a second of work
  project().contextField()->setPlainText("Project register in Drive");
  project().prepareButton()->click();
  EXPECT_TRUE(sheet->model().projectBusy());
  EXPECT_FALSE(sheet->tabSwitch()->isEnabled());
  EXPECT_TRUE(project().progressSection()->isVisibleTo(sheet.get()));
  EXPECT_TRUE(project().doneButton()->isEnabled());
  shot("agent-handoff-preparing");
  sheet->tabSwitch()->segment(1)->click();
  EXPECT_TRUE(sheet->model().projects()) << "the other tab cannot be chosen";
  EXPECT_FALSE(sheet->close()) << "no closing the window under a preparation";
  EXPECT_TRUE(sheet->isVisible());

  ASSERT_TRUE(settle([&] { return !project().model().preparing(); }));
  EXPECT_FALSE(sheet->model().projectBusy());
  EXPECT_TRUE(sheet->tabSwitch()->isEnabled());
  ASSERT_TRUE(project().picker());
  EXPECT_FALSE(project().contextSection()->isVisibleTo(sheet.get()));
  shot("agent-handoff-review");

  // Switching tabs keeps drafts, selection, edits and a typed task.
  project().picker()->setCurrentIndex(1);
  project().promptEditor()->setPlainText("Fix the app login");
  sheet->tabSwitch()->segment(1)->click();
  EXPECT_TRUE(general().isVisible());
  EXPECT_FALSE(project().isVisible());
  EXPECT_FALSE(project().isEnabled());
  general().taskEditor()->setPlainText("Send the notes to Ana");
  shot("agent-handoff-general");
  sheet->tabSwitch()->segment(0)->click();
  EXPECT_EQ(project().model().selectedID(), "b");
  EXPECT_EQ(project().promptEditor()->toPlainText(), "Fix the app login");
  EXPECT_EQ(project().picker()->currentText(), "App");
  sheet->tabSwitch()->segment(1)->click();
  EXPECT_EQ(general().taskEditor()->toPlainText(), "Send the notes to Ana");

  // Not busy: Escape presses the shown tab's closing button.
  sheet->reject();
  EXPECT_FALSE(sheet->isVisible());
}

TEST_F(AgentHandoffViewTest, ReviewStartsClaudeWithTheEditedPromptAndShowsItsFolder) {
  // The file manager is a second connection on the session bus, as a separate service would be.
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  QDBusConnection viewer = QDBusConnection::connectToBus(address, "file-viewer");
  RecordingFileViewer recorder;
  ASSERT_TRUE(viewer.registerService("org.freedesktop.FileManager1"));
  ASSERT_TRUE(viewer.registerVirtualObject("/org/freedesktop/FileManager1", &recorder));

  present();
  project().prepareButton()->click();
  ASSERT_TRUE(settle([&] { return !project().model().preparing(); }));
  project().picker()->setCurrentIndex(1);
  project().promptEditor()->setPlainText("Fix the app login before Friday");
  EXPECT_EQ(project().startButton()->text(), "Start Claude");
  project().startButton()->click();
  EXPECT_EQ(project().startButton()->text(), "Opening\u2026");
  EXPECT_FALSE(project().doneButton()->isEnabled());
  EXPECT_FALSE(sheet->tabSwitch()->isEnabled());
  ASSERT_TRUE(settle([&] { return !project().model().opening(); }));
  ASSERT_EQ(project().model().opened().count("b"), 1u);
  const fs::path folder = project().model().opened().at("b");
  auto request = nlohmann::json::parse(test::readFile(folder / "request.json"));
  EXPECT_EQ(request["task"], "Fix the app login before Friday");
  EXPECT_EQ(request["title"], "App");
  EXPECT_TRUE(test::AgentHandoffLauncher::awaitPath(folder / "Open agent.command"));
  EXPECT_FALSE(project().promptEditor()->isEnabled());
  EXPECT_FALSE(project().startButton()->isEnabled());
  ASSERT_TRUE(project().showFolderButton());
  shot("agent-handoff-opened");

  // The pane's services reveal through the test's recorder; the desktop's one is checked here.
  FileViewerReveal::reveal(folder);
  ASSERT_TRUE(settle([&] { return !recorder.shown.empty(); }));
  EXPECT_EQ(recorder.shown.front(),
            QStringList{QUrl::fromLocalFile(QString::fromStdString(folder.string()))
                            .toString(QUrl::FullyEncoded)});
  project().showFolderButton()->click();
  EXPECT_EQ(launcher->revealed, std::vector<fs::path>{folder});
  viewer.unregisterObject("/org/freedesktop/FileManager1");
  QDBusConnection::disconnectFromBus("file-viewer");
}

TEST_F(AgentHandoffViewTest, DiscardConfirmationAndAnEmptyNote) {
  present("", "");
  EXPECT_FALSE(project().prepareButton()->isEnabled()) << "nothing to prepare";
  sheet->tabSwitch()->segment(1)->click();
  EXPECT_TRUE(general().openButton()->isEnabled());
  EXPECT_EQ(general().openButton()->text(), "Open in Codex");

  sheet.reset();
  present();
  project().prepareButton()->click();
  ASSERT_TRUE(settle([&] { return !project().model().preparing(); }));
  project().promptEditor()->setPlainText("edited");
  project().prepareAgainButton()->click();
  ASSERT_TRUE(project().confirmation());
  for (QAbstractButton* button : project().confirmation()->buttons())
    if (button->text() == "Keep reviewing")
      button->click();
  QApplication::processEvents();
  EXPECT_TRUE(project().model().drafts());
  EXPECT_EQ(project().model().edits().at("a"), "edited");
  project().prepareAgainButton()->click();
  ASSERT_TRUE(project().confirmation());
  for (QAbstractButton* button : project().confirmation()->buttons())
    if (button->text() == "Discard drafts")
      button->click();
  QApplication::processEvents();
  EXPECT_FALSE(project().model().drafts());
  EXPECT_TRUE(project().contextSection()->isVisibleTo(sheet.get()));
  EXPECT_TRUE(project().prepareButton()->isVisibleTo(sheet.get()));
}

} // namespace
} // namespace orv

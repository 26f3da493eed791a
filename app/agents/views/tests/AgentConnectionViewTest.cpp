/*
 * Exercises the agent connection page as a real widget, over a settings store in a fresh folder
 * and a bridge driven by a manual clock. Each test lays the page out at a chosen width, clicks its
 * controls and reads back labels, visibility, settings and the clipboard. The bridge moves forward
 * only as the test runs the clock's pending work, so states in between can be checked.
 */
#include "app/agents/views/AgentConnectionView.h"
#include "app/agents/tests/AgentNotesBridgeTestSupport.h"
#include "app/agents/views/AgentClientTab.h"
#include "app/agents/views/AgentModeChip.h"
#include "base/tests/PictureFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// QApplication keeps references to argc and argv for its whole life, hence the statics.
QApplication& app() {
  static int argc = 1;
  static char name[] = "orv-agents-views-test";
  static char* argv[] = {name, nullptr};
  // The sheet's tests of the same program may have made it on their private X server.
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return *existing;
  // Never destroyed: Qt's exit routines would run after statics they still use are gone.
  static auto* application = new QApplication(argc, argv);
  return *application;
}

class AgentConnectionViewTest : public ::testing::Test {
protected:
  // The application must exist before any widget is made. The store comes next, because the
  // settings and the bridge are both built on it, and the view last, because it is built on those
  // two.
  void SetUp() override {
    app();
    dir = test::freshTestFolder("orv-agent-view");
    store = std::make_unique<SettingsStore>(dir / "settings.json");
    settings = std::make_unique<AgentCLISettings>(*store);
    bridge = std::make_unique<AgentNotesConnection>(
        *store, test::bridgeOptions(dir / "Agent Connection" / "connection.json", clock));
    view = std::make_unique<AgentConnectionView>(*settings, *bridge);
  }
  // Reverse order of use: the view goes before the bridge it was given. The settings and the store
  // are left to the fixture's own destruction.
  void TearDown() override {
    view.reset();
    bridge.reset();
    fs::remove_all(dir);
  }
  // Lays the page out `width` wide, card included.
  void layOut(int width) {
    view->resize(width, 700);
    view->show();
    // Delivers the pending show and resize events, so that the checks see the final layout.
    QApplication::processEvents();
  }

  fs::path dir;
  ManualClock clock;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<AgentCLISettings> settings;
  std::unique_ptr<AgentNotesConnection> bridge;
  std::unique_ptr<AgentConnectionView> view;
};

// The limit is 560: at 559 the header and the steps are stacked, at 560 both are side by side. A
// width of 0, before the first layout, counts as wide.
TEST_F(AgentConnectionViewTest, WidthDecidesTheLayout) {
  EXPECT_EQ(view->model().panelWidth(), 0); // not shown yet: wide
  EXPECT_FALSE(view->headerStacked());
  EXPECT_FALSE(view->stepsStacked());
  layOut(559);
  EXPECT_EQ(view->card()->width(), 559);
  EXPECT_TRUE(view->headerStacked());
  EXPECT_TRUE(view->stepsStacked());
  layOut(560);
  EXPECT_FALSE(view->headerStacked());
  EXPECT_FALSE(view->stepsStacked());
}

TEST_F(AgentConnectionViewTest, TabsChipsAndCopying) {
  layOut(760);
  ASSERT_EQ(view->tabs().size(), 4u);
  EXPECT_EQ(view->tabs()[0]->accessibleName(), "Codex");
  EXPECT_TRUE(view->tabs()[0]->isSelected());
  EXPECT_FALSE(view->commandBox()->isVisible()); // MCP: behind the closed disclosure
  view->disclosure()->click();
  EXPECT_TRUE(view->commandBox()->isVisible());

  view->tabs()[2]->click();
  // The click is written through to the settings object the view was built with, not just to the
  // page.
  EXPECT_EQ(settings->provider(), AgentCLIProvider::gemini);
  EXPECT_TRUE(view->tabs()[2]->isSelected());
  auto command = view->commandBox()->text().toStdString();
  // rfind with position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(command.rfind("gemini mcp add orvindle '", 0), 0u);
  EXPECT_EQ(command.find(" -- "), std::string::npos);

  view->copyButton()->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), command);
  EXPECT_EQ(view->copyButton()->text(), "Copied");
  view->chips()[1]->click(); // CLI: the command is always shown, the copy stays
  EXPECT_EQ(view->model().mode(), AgentConnectMode::cli);
  EXPECT_EQ(view->chips()[1]->accessibleName(), "Terminal command");
  EXPECT_TRUE(view->commandBox()->isVisible());
  EXPECT_FALSE(view->disclosure()->isVisible());
  EXPECT_EQ(view->copyButton()->text(), "Copied");
  view->tabs()[3]->click();
  // Changing the mode keeps "Copied", while choosing another tab brings the original label back.
  EXPECT_EQ(view->copyButton()->text(), "Copy setup command");
}

TEST_F(AgentConnectionViewTest, BadgeStatesAndAPicture) {
  layOut(760);
  EXPECT_EQ(view->badgeText()->text(), "Not connected");
  view->accessButton()->click(); // nobody signed in
  EXPECT_EQ(view->badgeText()->text(), "Sign in to connect your notes.");
  EXPECT_EQ(view->accessButton()->text(), "Enable notes access");

  // The loader answers at once with no notes: an empty list is enough for access to be enabled.
  bridge->setOwner(7, [](auto reply) { reply(std::vector<AgentReadableNote>{}); });
  view->accessButton()->click();
  // Read before the clock has run anything, so the state between click and connection is visible.
  EXPECT_EQ(view->badgeText()->text(), "Starting connection…");
  // Up to 5000 rounds with a pause of 1 ms each, so roughly five seconds at least before giving
  // up; the loop ends as soon as the bridge is enabled.
  for (int i = 0; i < 5000 && !bridge->isEnabled(); ++i) {
    clock.runPending();
    ::usleep(1000);
  }
  ASSERT_TRUE(bridge->isEnabled());
  // Checked before Qt's events are processed again, so the label has to follow the bridge without
  // waiting for the event loop.
  EXPECT_EQ(view->badgeText()->text(), "Read-only access enabled");
  EXPECT_EQ(view->accessButton()->text(), "Revoke access");
  QApplication::processEvents();
  auto shot = view->grab();
  EXPECT_FALSE(shot.isNull());
  auto file = orv::testing::pictureFolder("agents") / "agent-connection-page.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string()), "PNG")) << file;

  view->accessButton()->click();
  EXPECT_EQ(view->badgeText()->text(), "Not connected");
  // Revoking also removes the stored owner, not only the badge.
  EXPECT_FALSE(store->contains(AgentNotesConnection::ownerKey));
}

} // namespace
} // namespace orv

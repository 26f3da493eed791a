/*
 * Runs the agent connection page's model over a real settings store and a real notes bridge, both
 * kept in a fresh temporary folder for each test. The bridge's main executor and timers are the
 * fixture's manual clock, so callbacks posted there run only while a test pumps that clock.
 * Choices made on the model go through the settings into the store, and access changes go through
 * the bridge, so the tests look at both the model's texts and the stored keys. Turning access on
 * needs an owner first, then pumping until the bridge reports that it is on.
 */
#include "app/agents/AgentConnectionModel.h"
#include "app/agents/tests/AgentNotesBridgeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class AgentConnectionModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The objects are built from the store upwards, because each one takes references to those
    // made before it.
    dir = test::freshTestFolder("orv-agent-page");
    store = std::make_unique<SettingsStore>(dir / "settings.json");
    settings = std::make_unique<AgentCLISettings>(*store);
    // The folder name holds a space and an apostrophe, so a setup line that left the path unquoted
    // would break in a shell. serverLine() must name the same path.
    bridge = std::make_unique<AgentNotesConnection>(
        *store, test::bridgeOptions(dir / "it's here" / "connection.json", clock));
    model = std::make_unique<AgentConnectionModel>(*settings, *bridge);
  }
  void TearDown() override {
    // The model refers to the bridge and goes first. The bridge goes before the folder, because
    // its connection file lies inside it.
    model.reset();
    bridge.reset();
    fs::remove_all(dir);
  }
  // The expected line uses the bridge's own quoting, so comparing with it checks where the parts
  // stand in a command, not the quoting itself.
  std::string serverLine() const {
    return AgentNotesConnection::shellQuoted(AgentNotesConnection::relayExecutable().string()) +
           " --notes-mcp " +
           AgentNotesConnection::shellQuoted((dir / "it's here" / "connection.json").string());
  }

  fs::path dir;
  // Declared before the bridge, which keeps a pointer to it, so the clock is destroyed after it.
  ManualClock clock;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<AgentCLISettings> settings;
  std::unique_ptr<AgentNotesConnection> bridge;
  std::unique_ptr<AgentConnectionModel> model;
};

TEST_F(AgentConnectionModelTest, SetupCommandPerProvider) {
  // In a shell, 'it'"'"'s here' closes the single quotes, adds a double-quoted apostrophe and
  // opens them again, which reads as one word: it's here.
  EXPECT_NE(serverLine().find("'\"'\"'"), std::string::npos); // the apostrophe stays quoted
  struct Case {
    AgentCLIProvider provider;
    std::string command;
  };
  for (const auto& c : std::vector<Case>{
           {AgentCLIProvider::codex, "codex mcp add orvindle -- " + serverLine()},
           {AgentCLIProvider::claude,
            "claude mcp add --transport stdio --scope user orvindle -- " + serverLine()},
           {AgentCLIProvider::gemini, "gemini mcp add orvindle " + serverLine()},
           {AgentCLIProvider::custom, serverLine()}}) {
    model->selectProvider(c.provider);
    EXPECT_EQ(model->setupCommand(), c.command);
    model->selectMode(AgentConnectMode::cli); // the method does not change the command
    EXPECT_EQ(model->setupCommand(), c.command);
    // Back to MCP, so the next provider's command is also compared in both modes.
    model->selectMode(AgentConnectMode::mcp);
  }
  // Custom was the last case of the loop, so its name is what the store holds now.
  EXPECT_EQ(store->string(AgentCLISettings::providerKey), "custom");
}

TEST_F(AgentConnectionModelTest, TextsByModeAndProvider) {
  // No mode has been chosen yet, so the texts up to the switch to CLI are those of the starting
  // mode, MCP.
  model->selectProvider(AgentCLIProvider::custom);
  EXPECT_EQ(model->step1Title(), "Add Orvindle to Custom CLI");
  EXPECT_EQ(model->step1Description(),
            "Copy the server line and register it with your CLI's own MCP command. Copying it "
            "does not grant access on its own.");
  model->selectProvider(AgentCLIProvider::claude);
  EXPECT_EQ(model->step1Description(),
            "Copy the setup line and paste it into Claude Code, asking it to run the command. "
            "Copying it does not grant access on its own.");
  EXPECT_EQ(model->footerNote(),
            "Living in Claude Code all day? Switch to CLI and run the setup in Terminal yourself. "
            "Either way your notes stay on this computer and the agent reads them locally.");
  EXPECT_EQ(model->step2Title(), "Turn on notes access");
  EXPECT_EQ(
      model->step2Description(),
      "Read-only search over your latest notes, while Orvindle stays open and signed in on "
      "this computer. Restart Claude Code, check /mcp, and you are set. Revoke it here any time.");
  model->selectMode(AgentConnectMode::cli);
  EXPECT_EQ(model->step1Title(), "Run the setup in Terminal");
  EXPECT_EQ(model->step1Description(),
            "Copy the line, open Terminal and run it. That registers Orvindle as an MCP server "
            "for Claude Code on this computer.");
  EXPECT_EQ(model->footerNote(),
            "Your notes stay on this computer. The agent reads them locally over a revocable "
            "connection, and Orvindle never uploads them for this.");
  EXPECT_EQ(agentConnectMode("cli"), AgentConnectMode::cli);
  // Names match by exact case, and an unknown one gives no mode instead of a default.
  EXPECT_EQ(agentConnectMode("MCP"), std::nullopt);
}

TEST_F(AgentConnectionModelTest, NarrowBelow560) {
  EXPECT_FALSE(model->isNarrow()); // not measured yet
  model->setPanelWidth(559);
  EXPECT_TRUE(model->isNarrow());
  model->setPanelWidth(560);
  EXPECT_FALSE(model->isNarrow());
  // Zero is below 560 but means "not measured", so it gives the wide layout.
  model->setPanelWidth(0);
  EXPECT_FALSE(model->isNarrow());
}

TEST_F(AgentConnectionModelTest, CopiedStateResetsOnProviderAndAccessOnly) {
  std::string copied;
  // The returned bool tells the model whether the copy worked, and the "Copied" state depends on
  // it.
  auto pasteboard = [&](const std::string& text) {
    copied = text;
    return true;
  };
  model->copySetupCommand(pasteboard);
  EXPECT_EQ(copied, model->setupCommand());
  EXPECT_EQ(model->copyButtonTitle(), "Copied");
  model->selectMode(AgentConnectMode::cli);
  model->selectMode(AgentConnectMode::mcp);
  model->setShowSetupCommand(true);
  model->selectProvider(model->provider()); // the same tab again changes nothing
  EXPECT_TRUE(model->copiedConnection());
  model->selectProvider(AgentCLIProvider::gemini);
  EXPECT_EQ(model->copyButtonTitle(), "Copy setup command");

  // Copied again, so that the change made through the settings has a state to clear.
  model->copySetupCommand(pasteboard);
  settings->setProvider(AgentCLIProvider::codex); // a change from elsewhere counts too
  EXPECT_FALSE(model->copiedConnection());

  // The state is already clear here, so this shows that a failed copy does not set it.
  model->copySetupCommand([](const std::string&) { return false; });
  EXPECT_FALSE(model->copiedConnection());

  model->copySetupCommand(pasteboard);
  // Without an owner access cannot start, yet the press alone clears the copied state.
  model->toggleAccess(); // nobody signed in
  EXPECT_FALSE(model->copiedConnection());
}

TEST_F(AgentConnectionModelTest, BadgeAndAccessButtonFollowTheBridge) {
  int changes = 0;
  model->changed.connect([&] { ++changes; });
  EXPECT_EQ(model->badgeSymbol(), "lock");
  EXPECT_EQ(model->status(), "Not connected");
  model->toggleAccess();
  EXPECT_EQ(model->badgeAccessibilityLabel(), "Notes access: Sign in to connect your notes.");
  EXPECT_EQ(model->accessButtonTitle(), "Enable notes access");
  EXPECT_EQ(model->accessButtonSymbol(), "chevron.left.forwardslash.chevron.right");
  EXPECT_GT(changes, 0);

  // Setting an owner does not start the connection; the toggle after it does. This reader answers
  // at once with no notes.
  bridge->setOwner(7, [](auto reply) { reply(std::vector<AgentReadableNote>{}); });
  model->toggleAccess();
  EXPECT_EQ(model->status(), "Starting connection…");
  EXPECT_EQ(model->accessButtonTitle(), "Enable notes access"); // not on yet
  // Each round runs the callbacks that are due and then sleeps 1 ms of real time. The 5000 rounds
  // give the start at least 5 seconds before the assertion below fails.
  for (int i = 0; i < 5000 && !model->isEnabled(); ++i) {
    clock.runPending();
    ::usleep(1000);
  }
  ASSERT_TRUE(model->isEnabled());
  EXPECT_EQ(model->badgeSymbol(), "checkmark.shield.fill");
  EXPECT_EQ(model->accessButtonTitle(), "Revoke access");
  EXPECT_EQ(model->accessButtonSymbol(), "lock");
  EXPECT_EQ(store->integer(AgentNotesConnection::ownerKey), 7);

  // Revoking forgets the owner, so the same user's next sign-in leaves access off.
  model->toggleAccess();
  // Checked without pumping the clock: revoking takes effect within the call.
  EXPECT_FALSE(model->isEnabled());
  EXPECT_FALSE(store->contains(AgentNotesConnection::ownerKey));
  // Signing out and in again as owner 7 would show "Starting connection…" if the bridge still
  // remembered the grant.
  bridge->setOwner(std::nullopt, nullptr);
  bridge->setOwner(7, [](auto reply) { reply(std::vector<AgentReadableNote>{}); });
  EXPECT_EQ(model->status(), "Not connected");
}

} // namespace
} // namespace orv

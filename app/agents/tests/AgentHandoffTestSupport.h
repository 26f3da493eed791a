#pragma once

#include "app/agents/AgentCLISettings.h"
#include "app/agents/AgentHandoffServices.h"
#include "app/agents/TarnwickClient.h"
#include "app/agents/tests/AgentClientTestSupport.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/tests/IpcTestSupport.h"
#include "services/tarnwick/tests/FakeClaude.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orv::test {

// The real launcher for a handoff pane's test, started on demand by the real client, with the
// fake `claude` (in its print mode) and a terminal that runs the handoff script at once, in a
// private runtime folder and data home. The launcher inherits the environment when the first
// call starts it, so tests set the fake's variables before their first call.
class AgentHandoffLauncher {
public:
  static constexpr const char* serviceName = ORV_BUNDLE_ID ".Tarnwick";

  AgentHandoffLauncher() {
    for (const char* name :
         {"PATH", "XDG_DATA_HOME", "FAKE_CLAUDE_RECORD", "FAKE_CLAUDE_MODE", "FAKE_CLAUDE_STREAM",
          "FAKE_CLAUDE_TICKS", "FAKE_CLAUDE_EXIT", "FAKE_CLAUDE_IGNORE_TERM"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    fake = installFakeClaude(tools.path() / "bin");
    std::filesystem::create_directories(record());
    ::setenv("FAKE_CLAUDE_RECORD", record().c_str(), 1);
    ::setenv("FAKE_CLAUDE_MODE", "json", 1);
    ::setenv("FAKE_CLAUDE_STREAM", answerFile().c_str(), 1);
    writeFile(tools.path() / "term/x-terminal-emulator",
              "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
    ::setenv("PATH", ((tools.path() / "term").string() + ":/usr/bin:/bin").c_str(), 1);
    answer({{"id", "a", "Website", "Ship the site"}, {"id", "b", "App", "Fix the app"}});
    useClaudeAt(fake);
  }
  // Points the Claude Code configuration at `executable`.
  void useClaudeAt(const std::filesystem::path& executable) {
    AgentCLIConfiguration configuration;
    configuration.executablePath = executable.string();
    settings.setConfigurations({{"claude", configuration}});
  }
  ~AgentHandoffLauncher() {
    // Ends the launcher this test started (it would otherwise wait for its idle exit).
    auto connected =
        IpcClient::connect({serviceName, "", IpcPeerCheck({})}, [] { return true; }, {});
    if (connected.client) {
      ::kill(connected.client->peer().pid, SIGTERM);
      connected.client->invalidate();
    }
    for (auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  AgentHandoffLauncher(const AgentHandoffLauncher&) = delete;
  AgentHandoffLauncher& operator=(const AgentHandoffLauncher&) = delete;

  static bool admitted() { return IpcPeerCheck::admitsTestPeers(); }

  std::filesystem::path record() const { return tools.path() / "record"; }
  std::filesystem::path answerFile() const { return tools.path() / "answer.json"; }

  // One draft: "id", its id, title and prompt.
  struct Draft {
    std::string key, id, title, prompt;
  };
  // The answer the fake prints: these drafts, or the raw `text` when given.
  void answer(const std::vector<Draft>& drafts) {
    nlohmann::json projects = nlohmann::json::array();
    for (const auto& d : drafts)
      projects.push_back({{"id", d.id},
                          {"title", d.title},
                          {"prompt", d.prompt},
                          {"contextSources", {"https://drive.example/" + d.id}},
                          {"missingContext", {"Owner of " + d.title}}});
    nlohmann::json answer = {
        {"is_error", false},
        {"structured_output",
         {{"summary", "Two projects"}, {"projects", projects}, {"warnings", {"Drive was slow"}}}}};
    writeFile(answerFile(), answer.dump(), 0644);
  }
  // The request JSON of the latest preparation the fake received (null when none).
  nlohmann::json lastPreparationRequest() const {
    const std::string marker = "Meeting request JSON:";
    std::optional<std::filesystem::file_time_type> latest;
    std::string prompt;
    for (const auto& entry : std::filesystem::directory_iterator(record())) {
      if (entry.path().extension() != ".stdin")
        continue;
      std::string text = readFile(entry.path());
      auto written = std::filesystem::last_write_time(entry.path());
      if (text.find(marker) != std::string::npos && (!latest || written >= *latest)) {
        latest = written;
        prompt = std::move(text);
      }
    }
    if (!latest)
      return nullptr;
    return nlohmann::json::parse(prompt.substr(prompt.find(marker) + marker.size()), nullptr,
                                 false);
  }
  // Waits (in real time) until `path` exists.
  static bool awaitPath(const std::filesystem::path& path,
                        std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(path);
  }

  PrivateRuntimeDir runtime;
  TempFolder data;
  TempFolder tools;
  std::filesystem::path fake;
  ManualClock clock;
  TarnwickClient client{{serviceName, ORV_TARNWICK}, clock, clock};
  SettingsStore store{data.path() / "settings.json"};
  AgentCLISettings settings{store};
  std::vector<std::string> copied;
  std::vector<std::filesystem::path> revealed;
  std::vector<std::string> openedURLs;

  AgentHandoffServices services() {
    return {client,
            settings,
            store,
            clock,
            [this](const std::string& text) { copied.push_back(text); },
            [this](const std::filesystem::path& folder) { revealed.push_back(folder); },
            [this](const std::string& url) { openedURLs.push_back(url); }};
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace orv::test

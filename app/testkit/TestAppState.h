#pragma once

#include "app/agents/AgentNotesConnection.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "app/testkit/ShellDoubles.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace orv::testing {

// A real application state on a manual clock over a throwaway folder (settings file, notes
// cache, notes bridge), with the token store and the account backend as doubles. The folder is
// named after the running test and removed at the end.
struct TestAppState {
  explicit TestAppState(ManualClock& clock, const std::string& prefix = "orv-app-state") {
    dir = std::filesystem::temp_directory_path() /
          (prefix + "-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    settings = std::make_unique<SettingsStore>(dir / "settings.json");
    cache = std::make_unique<NotesCacheManager>(dir / "Cache", keys);
    AgentNotesConnection::Options options;
    options.connectionFile = dir / "Agent Connection" / "connection.json";
    options.main = &clock;
    options.timers = &clock;
    bridge = std::make_unique<AgentNotesConnection>(*settings, options);
    state = std::make_unique<AppState>(
        AppState::Dependencies{*settings, *cache, tokens, backend, *bridge, nullptr, clock},
        AppState::ReplayOwners{});
  }
  ~TestAppState() {
    state.reset();
    cache.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  MemoryKeyStore keys;
  MemoryTokenStore tokens;
  ScriptedAccountBackend backend;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<NotesCacheManager> cache;
  std::unique_ptr<AgentNotesConnection> bridge;
  std::unique_ptr<AppState> state;
};

} // namespace orv::testing

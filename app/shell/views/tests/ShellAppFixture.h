#pragma once

#include "app/agents/AgentNotesConnection.h"
#include "app/backend/KeychainManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/shell/views/OrvindleMacApp.h"
#include "app/state/KeychainSessionTokenStore.h"
#include "app/testkit/ShellDoubles.h"
#include "app/testkit/XvfbSession.h"
#include "base/MainExecutor.h"
#include "base/ParkedExecutor.h"
#include "base/SettingsStore.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace orv::testing {

// The parts the application's window is made on, over a folder named after the running test in
// the private X server's home: the notes cache, the keychain over scripted secrets, the session
// tokens and the notes bridge. A test builds them with `makeParts` on the settings it uses; the
// application it makes in `app` closes before anything else.
class ShellAppFixture : public ::testing::Test {
protected:
  void SetUp() override {
    XvfbSession::ensure();
    dir = XvfbSession::home() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    MainExecutor::setDefault(nullptr);
  }
  // As at the application's own end: main-queue work posted once it is gone (a sound server of
  // the test's going away, which the process's device list hears of) is parked, never run on
  // another thread against the process's controllers.
  void TearDown() override {
    app.reset();
    QApplication::processEvents();
    static ParkedExecutor parked;
    MainExecutor::setDefault(&parked);
  }
  void makeParts(SettingsStore& store) {
    cache = std::make_unique<NotesCacheManager>(dir / "OrvindleMac", keys);
    keychain = std::make_unique<KeychainManager>(secrets, "com.orvindle.mac");
    tokens = std::make_unique<KeychainSessionTokenStore>(*keychain);
    AgentNotesConnection::Options options;
    options.connectionFile = dir / "Agent Connection" / "connection.json";
    bridge = std::make_unique<AgentNotesConnection>(store, options);
  }

  // Runs the event loop until `done` holds or `ms` milliseconds pass; whether it holds.
  static bool waitFor(const std::function<bool()>& done, int ms = 15000) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(ms);
    while (!done() && limit.isActive())
      loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
  }

  std::filesystem::path dir;
  MemoryKeyStore keys;
  ScriptedSecretStore secrets;
  std::unique_ptr<SettingsStore> settings; // where the test keeps its own settings file
  std::unique_ptr<NotesCacheManager> cache;
  std::unique_ptr<KeychainManager> keychain;
  std::unique_ptr<KeychainSessionTokenStore> tokens;
  std::unique_ptr<AgentNotesConnection> bridge;
  std::unique_ptr<OrvindleMacApp> app;
};

} // namespace orv::testing

// A user who signs out and signs in again through the sign-in screen can dictate again: the
// application's own window, container and dictation gate, against a backend on 127.0.0.1.
//
// The container picks its backend address once per process, so the walk runs in a child
// process of this test binary that starts with the address set; the parent serves the backend.
#include "ShellAppFixture.h"
#include "TestBinaryChild.h"

#include "app/account/views/AuthInputField.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/LoginView.h"
#include "app/backend/BackendBaseURL.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/shell/views/MainView.h"
#include "app/shell/views/RootView.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/SecretStore.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace orv;
using namespace orv::testing;

namespace {

constexpr const char* childMarker = "ORV_SIGN_IN_AGAIN_CHILD";

std::string returningUserJson() {
  return R"({"id":8,"email":"ada@example.com","name":"Ada","created_at":"2026-01-01T00:00:00Z",)"
         R"("onboarding_complete":true,"email_verified":true})";
}

} // namespace

TEST(SignInAgainTest, TheDictationKeyWorksAfterSigningOutAndInThroughTheSignInScreen) {
  test::RecordingServer backend;
  backend.script([](const test::RecordingServer::Recorded& r) -> test::RecordingServer::Reply {
    if (r.target.ends_with("/api/auth/login"))
      return {200, R"({"message":"ok","user":)" + returningUserJson() + R"(,"token":"token-8"})"};
    if (r.target.ends_with("/api/notes"))
      return {200, R"({"notes":[]})"};
    return {404, R"({"error":"not here"})"};
  });
  auto [output, passed] = runTestBinaryChild(
      "SignInAgainChild.*",
      {{childMarker, "1"}, {BackendBaseURL::environmentVariable, backend.base()}},
      std::chrono::seconds(120));
  EXPECT_TRUE(passed) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  bool loggedIn = false;
  for (const auto& r : backend.requests())
    loggedIn = loggedIn || r.target.ends_with("/api/auth/login");
  EXPECT_TRUE(loggedIn) << "the sign-in screen never reached the backend";
}

class SignInAgainChild : public ShellAppFixture {
protected:
  void SetUp() override {
    if (!std::getenv(childMarker))
      GTEST_SKIP() << "started by SignInAgainTest in a process of its own";
    ShellAppFixture::SetUp();
    makeParts(SettingsStore::standard());
    SecretStore::installShared(&secrets); // the sign-in screen and the gate share the keychain
  }
  void TearDown() override {
    ShellAppFixture::TearDown();
    if (std::getenv(childMarker))
      SecretStore::installShared(nullptr);
  }
};

TEST_F(SignInAgainChild, SignOutThenSignInOnTheSignInScreen) {
  SettingsStore& settings = SettingsStore::standard();
  app = std::make_unique<OrvindleMacApp>(
      std::vector<std::string>{"orvindle", "--ui-snapshot"},
      OrvindleMacApp::Services{&settings, cache.get(), nullptr, nullptr, bridge.get()});
  app->start();
  ASSERT_TRUE(waitFor([&] { return !app->window().rootView()->isInitializing(); }));
  ASSERT_TRUE(waitFor([&] { return app->appDelegate().hasLaunched(); }));
  HotkeyGestures& hotkeys = app->appDelegate().hotkeys();

  // Signed in, with the dictation key on, as after sign-up.
  User ada;
  ada.id = 8, ada.email = "ada@example.com", ada.name = "Ada";
  ada.onboardingComplete = true, ada.emailVerified = true;
  settings.set("globalHotkeyEnabled", true);
  ASSERT_TRUE(KeychainManager::shared().save("token-7", KeychainManager::tokenKey));
  app->appState().establishSession(ada);
  // The gate reads the keyring on a thread of its own and waits a quarter of a second at most;
  // on a loaded machine the answer may come later, so the test waits for it.
  const auto gateAllows = [&] { return hotkeys.dictationGate() == DictationGate::allowed; };
  EXPECT_TRUE(waitFor(gateAllows));

  app->appState().signOut();
  EXPECT_FALSE(settings.contains("globalHotkeyEnabled"));
  EXPECT_EQ(hotkeys.dictationGate(), DictationGate::hotkeyDisabled);

  // The onboarding's "Sign in" link, then the sign-in screen as a user fills it in.
  RootView& root = *app->window().rootView();
  QApplication::processEvents();
  auto* link = root.content()->findChild<QAbstractButton*>("Sign in");
  ASSERT_NE(link, nullptr);
  link->click();
  QApplication::processEvents();
  auto* login = qobject_cast<LoginView*>(root.content());
  ASSERT_NE(login, nullptr);
  for (auto [field, text] : {std::pair{"email.edit", "ada@example.com"},
                             std::pair{"password.edit", "Correct-horse-7"}}) {
    auto* edit = login->findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field;
    QTest::keyClicks(edit, text);
  }
  auto* signIn = login->findChild<AuthPrimaryPillButton*>("signIn");
  ASSERT_NE(signIn, nullptr);
  QTest::mouseClick(signIn, Qt::LeftButton, {}, signIn->pillRect().center().toPoint());
  ASSERT_TRUE(waitFor([&] { return qobject_cast<MainView*>(root.content()) != nullptr; }));

  EXPECT_EQ(settings.boolean("globalHotkeyEnabled"), true);
  EXPECT_EQ(KeychainManager::shared().read(KeychainManager::tokenKey), "token-8");
  EXPECT_TRUE(waitFor(gateAllows));
}

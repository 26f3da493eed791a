// The paste chord through a RemoteDesktop portal: a stand-in for GNOME's, which asks the user in
// a dialog, on a private bus of the test's own.
#include "platform/paste/PortalPasteKeys.h"

#include "base/SettingsStore.h"
#include "base/testing/PrivateSessionBus.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/tests/StandInRemoteDesktop.h"

#include <gtest/gtest.h>

#include <future>

namespace orv {
namespace {

using Lines = std::vector<std::string>;
using testing::StandInRemoteDesktop;

// Ctrl+V in the default layout and nothing else: no key the user may hold for the next
// shortcut is let go.
const Lines kCtrlV{"key 29 down", "key 47 down", "key 47 up", "key 29 up"};

class PortalPasteKeysTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start"; }

  std::unique_ptr<StandInRemoteDesktop> portal(StandInRemoteDesktop::Options options) {
    auto p = std::make_unique<StandInRemoteDesktop>(bus.address(), options);
    EXPECT_TRUE(p->ready());
    return p;
  }
  std::unique_ptr<PortalPasteKeys>
  keys(bool asksUser = true, std::chrono::milliseconds answerBound = std::chrono::seconds(60)) {
    PortalPasteKeys::Options o;
    o.busAddress = bus.address();
    o.asksUser = asksUser;
    o.settings = &settings;
    o.waylandDisplay = "/nonexistent/wayland-orv"; // the default layout's key codes
    o.answerBound = answerBound;
    return std::make_unique<PortalPasteKeys>(o);
  }
  // Presses the chord and waits for its outcome.
  static std::optional<PasteKeysError> press(PortalPasteKeys& k, bool terminal = false) {
    std::promise<std::optional<PasteKeysError>> result;
    auto answer = result.get_future();
    k.pressPaste(terminal, [&](std::optional<PasteKeysError> e) { result.set_value(e); });
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return answer.get();
  }
  static Lines keysOf(const Lines& calls) {
    Lines keys;
    for (const auto& c : calls)
      if (c.rfind("key ", 0) == 0)
        keys.push_back(c);
    return keys;
  }

  testing::PrivateSessionBus bus{"orv-paste-bus"};
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
};

// The first chord waits for the dialog; the grant is kept with a restore token, which the next
// start brings back instead of showing the dialog again.
TEST_F(PortalPasteKeysTest, AGrantIsKeptAndRestoredAtTheNextStart) {
  auto gnome = portal({});
  {
    auto k = keys();
    EXPECT_TRUE(k->isAvailable());
    EXPECT_EQ(k->version(), 2u);
    EXPECT_EQ(k->consent(), PasteKeys::Consent::notAsked);
    EXPECT_EQ(press(*k), std::nullopt);
    EXPECT_EQ(k->consent(), PasteKeys::Consent::granted);
    EXPECT_EQ(press(*k, true), std::nullopt) << "the session stays open for the run";
    Lines expected{"CreateSession", "SelectDevices persist=2 token=-", "Start", "dialog"};
    expected.insert(expected.end(), kCtrlV.begin(), kCtrlV.end());
    for (const char* k :
         {"key 29 down", "key 42 down", "key 47 down", "key 47 up", "key 42 up", "key 29 up"})
      expected.push_back(k);
    EXPECT_EQ(gnome->calls(), expected);
  }
  const auto token = settings.string(PortalPasteKeys::restoreTokenKey);
  ASSERT_TRUE(token) << "the grant's restore token is kept";
  auto again = keys();
  EXPECT_EQ(again->consent(), PasteKeys::Consent::granted);
  again->prepare(); // at start: the session comes back without a dialog
  EXPECT_EQ(press(*again), std::nullopt);
  EXPECT_EQ(gnome->dialogs(), 1);
  const Lines calls = gnome->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectDevices persist=2 token=" + *token),
            calls.end());
  EXPECT_NE(settings.string(PortalPasteKeys::restoreTokenKey), token) << "each start gives anew";
}

// A refusal, a dialog left open or a grant the user takes back: no keys, kept as refused until
// the user asks again from the settings.
TEST_F(PortalPasteKeysTest, NoConsentPressesNothingAndIsKeptUntilAskedAgain) {
  const struct {
    const char* name;
    StandInRemoteDesktop::Dialog dialog;
    PasteKeysError error;
    std::chrono::milliseconds answerBound; // a refusal is awaited, an open dialog is not
  } cases[] = {
      {"refused", StandInRemoteDesktop::Dialog::refuse, PasteKeysError::refused,
       std::chrono::seconds(60)},
      {"unanswered", StandInRemoteDesktop::Dialog::leaveOpen, PasteKeysError::unanswered,
       std::chrono::milliseconds(400)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.remove(PortalPasteKeys::refusedKey);
    auto gnome = portal({2, c.dialog});
    auto k = keys(true, c.answerBound);
    EXPECT_EQ(press(*k), c.error);
    EXPECT_TRUE(keysOf(gnome->calls()).empty());
    EXPECT_EQ(k->consent(), PasteKeys::Consent::refused);
    EXPECT_TRUE(settings.boolValue(PortalPasteKeys::refusedKey));
    if (c.dialog == StandInRemoteDesktop::Dialog::leaveOpen) // the close reaches it after
      EXPECT_TRUE(StandInRemoteDesktop::waitFor([&] {
        const Lines calls = gnome->calls();
        return std::find(calls.begin(), calls.end(), "Close request") != calls.end();
      })) << "the open dialog is closed";
    EXPECT_EQ(press(*k), PasteKeysError::refused);
    EXPECT_EQ(gnome->dialogs(), 1) << "not asked again by itself";
    k->askConsentAgain(); // from the settings: the question is put at once
    EXPECT_TRUE(StandInRemoteDesktop::waitFor([&] { return gnome->dialogs() == 2; }));
    EXPECT_TRUE(StandInRemoteDesktop::waitFor([&] {
      return k->consent() == PasteKeys::Consent::refused;
    })) << "answered as before";
  }
}

TEST_F(PortalPasteKeysTest, AGrantTakenBackEndsTheSessionAsRefused) {
  auto gnome = portal({});
  auto k = keys();
  ASSERT_EQ(press(*k), std::nullopt);
  gnome->revoke();
  EXPECT_TRUE(
      StandInRemoteDesktop::waitFor([&] { return k->consent() == PasteKeys::Consent::refused; }));
  EXPECT_FALSE(settings.string(PortalPasteKeys::restoreTokenKey));
  EXPECT_EQ(press(*k), PasteKeysError::refused);
  EXPECT_EQ(keysOf(gnome->calls()), kCtrlV);
}

// A desktop that starts the session without asking (KDE), with a portal too old for restore
// tokens: no consent to keep, and a failure is not a refusal.
TEST_F(PortalPasteKeysTest, ADesktopThatDoesNotAskKeepsNothing) {
  auto kde = portal({1, StandInRemoteDesktop::Dialog::grant});
  auto k = keys(false);
  EXPECT_EQ(k->consent(), PasteKeys::Consent::notNeeded);
  EXPECT_EQ(press(*k), std::nullopt);
  EXPECT_EQ(kde->calls()[1], "SelectDevices persist=0 token=-");
  EXPECT_FALSE(settings.contains(PortalPasteKeys::restoreTokenKey));
  EXPECT_TRUE(k->postPaste(false));
  EXPECT_EQ(keysOf(kde->calls()).size(), 2 * kCtrlV.size());
}

TEST_F(PortalPasteKeysTest, WithoutAPortalThereIsNoWayToPress) {
  auto k = keys(false);
  EXPECT_FALSE(k->isAvailable());
  EXPECT_EQ(press(*k), PasteKeysError::unavailable);
  EXPECT_FALSE(k->postPaste(false));
}

} // namespace
} // namespace orv

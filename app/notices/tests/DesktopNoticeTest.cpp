// A notice meant for the desktop's notification service: where none runs on the session bus (a
// private bus with no services here), the application's own notice card says it.
#include "app/notices/DesktopNotice.h"
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/tests/ScriptedNoticePanels.h"
#include "base/ManualClock.h"
#include "base/testing/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace orv;

namespace {

// The session bus of this process for one scope.
class SessionBusAddress {
public:
  explicit SessionBusAddress(const std::string& address) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold it afterwards. An unset variable leaves saved_ empty, and the destructor then unsets it
    // again.
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
      saved_ = old;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBusAddress() {
    if (saved_)
      setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

private:
  std::optional<std::string> saved_;
};

struct CardRig {
  ManualClock clock;
  std::shared_ptr<orv::testing::ScriptedNoticePanel> panel =
      std::make_shared<orv::testing::ScriptedNoticePanel>();
  // The panel lambda captures this and the clock is passed by address, so a rig must stay where it
  // was built. The card is declared after both and is therefore destroyed before them.
  DictationGateNoticeController card{
      {{&clock, nullptr, [] { return true; }, [this] { return panel; }}, [] {}, [] {}}};
  DesktopNotice::Environment environment() {
    DesktopNotice::Environment e;
    // Both queues are the same manual clock, so nothing that post hands to either of them runs
    // until the test calls runPending.
    e.background = &clock;
    e.main = &clock;
    e.showCard = [this](const std::string& title, const std::string& body) {
      card.showNotice(DictationGateNoticeCopy::notice(title, body));
    };
    return e;
  }
};

} // namespace

TEST(DesktopNotice, WithNoNotificationServiceTheNoticeCardSaysIt) {
  orv::testing::PrivateSessionBus bus("orv-notice-bus");
  ASSERT_FALSE(bus.address().empty());
  // Declared after the bus, so the process's own address is restored before the private bus is
  // taken down.
  SessionBusAddress session(bus.address());
  CardRig rig;
  DesktopNotice::post(rig.environment(), "Meeting transcript ready", "Copied and saved to Notes.");
  EXPECT_FALSE(rig.card.model().copy()); // asked off the caller's turn
  rig.clock.runPending();
  // A second round picks up work that the first one may have put back on the shared clock.
  rig.clock.runPending();
  ASSERT_TRUE(rig.card.model().copy());
  EXPECT_EQ(
      *rig.card.model().copy(),
      DictationGateNoticeCopy::notice("Meeting transcript ready", "Copied and saved to Notes."));
  EXPECT_EQ(rig.card.model().copy()->actionTitle, "Open Orvindle");
  EXPECT_TRUE(rig.card.presenter().isVisible());
  EXPECT_FALSE(rig.card.currentGate()); // no refusal: no gate, no error cue
}

TEST(DesktopNotice, ANoticeTheServiceTookShowsNoCard) {
  CardRig rig;
  auto environment = rig.environment();
  std::vector<std::string> asked;
  // The hook takes the place of the notification service, so no private bus is started here. Each
  // call adds one joined string to asked, so a second delivery would fail the comparison below.
  environment.deliver = [&](const std::string& title, const std::string& body) {
    asked.push_back(title + " | " + body);
    return std::string();
  };
  DesktopNotice::post(environment, "Transcribing meeting", "Both tracks are being transcribed.");
  rig.clock.runPending();
  rig.clock.runPending();
  EXPECT_EQ(asked,
            std::vector<std::string>{"Transcribing meeting | Both tracks are being transcribed."});
  EXPECT_FALSE(rig.card.model().copy());
  EXPECT_FALSE(rig.card.presenter().isVisible());
}

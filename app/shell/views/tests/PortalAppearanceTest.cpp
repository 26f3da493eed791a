#include "FakePortal.h"
#include "app/testkit/XvfbSession.h"
#include "base/testing/PrivateBusConfig.h"

#include "app/design/views/DesktopAppearance.h"

#include <QDBusConnection>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;
using namespace orv::testing;

namespace {

// A private session bus for one test: dbus-daemon prints its address on a pipe.
class PrivateBus {
public:
  PrivateBus() {
    // Its own service folder: a desktop portal installed on the machine is never started.
    std::string folder = (std::filesystem::temp_directory_path() / "portal-bus-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
      return;
    const std::string config =
        "--config-file=" + orv::testing::writePrivateBusConfig(folder).string();
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::string fd = std::to_string(fds[1]);
      std::string printAddress = "--print-address=" + fd;
      ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", printAddress.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n')
        break;
      address_ += c;
    }
    ::close(fds[0]);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& address() const { return address_; }

private:
  pid_t pid_ = 0;
  std::string address_;
};

} // namespace

TEST(DesktopAppearance, SystemThemeFollowsThePortalAndFallsBackToLight) {
  XvfbSession::ensure();

  PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);

  // The portal lives on its own connection and thread, as a separate service would.
  QThread portalThread;
  portalThread.start();
  FakePortal portal;
  portal.moveToThread(&portalThread);
  bool registered = false;
  QMetaObject::invokeMethod(
      &portal,
      [&] {
        auto conn = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "portal");
        registered = conn.registerService("org.freedesktop.portal.Desktop") &&
                     conn.registerVirtualObject("/org/freedesktop/portal/desktop", &portal);
      },
      Qt::BlockingQueuedConnection);
  ASSERT_TRUE(registered);

  DesktopAppearance appearance;
  appearance.apply(ThemePreference::system);
  EXPECT_TRUE(DesktopAppearance::isDark());
  appearance.apply(ThemePreference::light);
  EXPECT_FALSE(DesktopAppearance::isDark());
  appearance.apply(ThemePreference::system);
  EXPECT_TRUE(DesktopAppearance::isDark());

  // The desktop switches to light: the next application of "system" reads it.
  portal.colorScheme = 2;
  appearance.apply(ThemePreference::system);
  EXPECT_FALSE(DesktopAppearance::isDark());
  portal.colorScheme = 0; // no preference reads as light
  appearance.apply(ThemePreference::system);
  EXPECT_FALSE(DesktopAppearance::isDark());

  QMetaObject::invokeMethod(
      &portal, [&] { QDBusConnection::disconnectFromBus("portal"); }, Qt::BlockingQueuedConnection);
  portalThread.quit();
  portalThread.wait();
  // With the portal gone the bus answers at once that nobody serves it.
  EXPECT_FALSE(DesktopAppearance::portalPrefersDark());
  appearance.apply(ThemePreference::system);
  EXPECT_FALSE(DesktopAppearance::isDark());
}

#include "FakePortal.h"
#include "app/testkit/XvfbSession.h"
#include "base/testing/PrivateBusConfig.h"
#include "base/testing/PrivateSessionBus.h"

#include "app/design/views/DesktopAppearance.h"

#include <QDBusConnection>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace orv;
using namespace orv::testing;

TEST(DesktopAppearance, SystemThemeFollowsThePortalAndFallsBackToLight) {
  XvfbSession::ensure();

  // Its own service folder: a desktop portal installed on the machine is never started.
  PrivateSessionBus bus{"portal-bus", [](const std::filesystem::path& folder) {
                          return writePrivateBusConfig(folder);
                        }};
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

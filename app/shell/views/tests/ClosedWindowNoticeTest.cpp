#include "app/shell/views/ClosedWindowNotice.h"

#include "app/design/views/DesignAlert.h"
#include "app/testkit/XvfbSession.h"
#include "base/SettingsStore.h"
#include "server/tests/TempFolder.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

// The notice's alert is a window of its own: it goes with the notice (the application's end),
// not with the Qt application after it.
TEST(ClosedWindowNoticeTest, ItsAlertGoesWithIt) {
  testing::XvfbSession::ensure();
  test::TempFolder folder;
  SettingsStore settings(folder.path() / "settings.json");
  auto notice = std::make_unique<ClosedWindowNotice>(settings, [] { return false; });
  ASSERT_TRUE(notice->windowClosed());
  QPointer<DesignAlert> alert = notice->alert();
  ASSERT_TRUE(alert);
  EXPECT_TRUE(alert->isVisible());
  EXPECT_FALSE(notice->windowClosed()) << "once ever";
  notice.reset();
  EXPECT_FALSE(alert);
}

} // namespace
} // namespace orv

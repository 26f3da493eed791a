// Quitting while a delayed task of the main queue holds a window: the notch pill's close, which
// holds its fading panel, is still pending when SIGTERM ends the loop. The process (the
// application's own executor, quit signal watcher, pill controller and panel on the private X
// server) must end with status 0, with no window freed once the Qt application is going.
#include "app/testkit/XvfbSession.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(QuitWithFadingPill, TheProcessEndsWithStatusZero) {
  orv::testing::XvfbSession::ensure(); // the X server the probe's panel goes on (DISPLAY)
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    QProcess probe;
    probe.start(ORV_PILL_QUIT_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const std::string errors = probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(), "fading\nquit\n") << errors;
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(probe.exitCode(), 0) << errors;
  }
}

} // namespace

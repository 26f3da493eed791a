#include "app/shell/views/QuitSignalWatcher.h"
#include "app/testkit/XvfbSession.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace orv {
namespace {

// The take's alerts are message boxes with only accepting buttons, which refuse to be closed:
// an orderly quit that asks the windows first was dropped while one was up.
TEST(QuitSignalWatcherTest, ATerminationSignalEndsTheRunEvenUnderAModalAlert) {
  testing::XvfbSession::ensure();
  QuitSignalWatcher watcher;
  bool alertReturned = false;
  QTimer::singleShot(0, qApp, [&] {
    QMessageBox alert;
    alert.setText("Auto-paste needs permission");
    alert.addButton("Open Settings", QMessageBox::AcceptRole);
    alert.addButton("Not now", QMessageBox::AcceptRole);
    QTimer::singleShot(200, qApp, [] { ::raise(SIGTERM); });
    alert.exec();
    alertReturned = true;
  });
  QTimer limit; // the test's own, gone with it
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  limit.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(alertReturned);
}

} // namespace
} // namespace orv

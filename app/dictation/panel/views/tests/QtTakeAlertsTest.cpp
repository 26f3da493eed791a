// The first take's auto-paste alert as the desktop shows it: the delivery finds the desktop's
// accessibility support off and puts up the modal message box; a picture of it is kept in
// "take-alerts" in the test pictures' folder.
#include "app/dictation/panel/views/QtTakeAlerts.h"
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/RecordingTakeNudges.h"
#include "app/testkit/XvfbSession.h"
#include "base/ApplicationEnd.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/paste/ScriptedPasteKeys.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace orv {
namespace {

TEST(QtTakeAlerts, TheAutoPasteAlertNamesThisDesktopsKeysAndSettings) {
  testing::XvfbSession::ensure();
  testing::TempFolder folder;
  SettingsStore settings{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
  accessibility.setTrusted(false);
  ScriptedPasteKeys keys;
  ScriptedWorkspace workspace;
  RecordingTakeNudges nudges;
  QtTakeAlerts alerts;
  ManualClock clock;
  AutoPasteService service{
      {settings, accessibility, keys, workspace, nudges, alerts, clock, clock}};

  QStringList texts;
  QString title;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
      return;
    poll.stop();
    title = box->text();
    for (QLabel* label : box->findChildren<QLabel*>())
      texts << label->text();
    const auto pictures = orv::testing::pictureFolder("take-alerts");
    std::filesystem::create_directories(pictures);
    box->grab().save(QString::fromStdString((pictures / "auto-paste-alert.png").string()));
    for (QAbstractButton* button : box->buttons())
      if (button->text() == "Not now")
        button->click();
  });
  poll.start();
  service.paste();

  EXPECT_EQ(title, "Auto-paste needs the desktop's accessibility support");
  const QString all = texts.join("\n");
  EXPECT_TRUE(all.contains("press Ctrl+V to place it")) << all.toStdString();
  EXPECT_TRUE(all.contains("Open Accessibility Settings to turn it on")) << all.toStdString();
  for (const char* foreign : {"\u2318", "Privacy & Security", "minus button"})
    EXPECT_FALSE(all.contains(QString::fromUtf8(foreign))) << foreign;
  EXPECT_EQ(accessibility.trustRequests(), 0); // "Not now"
  EXPECT_TRUE(keys.chords.empty());
}

// Once the application's loop has ended nobody can answer: an alert asked for then (a take
// finishing during the teardown) answers its closing choice at once, with no box.
TEST(QtTakeAlerts, AtTheApplicationsEndNoBoxWaitsForAnAnswer) {
  testing::XvfbSession::ensure();
  ApplicationEnd::setBegun(true);
  QtTakeAlerts alerts;
  EXPECT_EQ(alerts.show({"Auto-paste needs help", "", {"Open Settings", "Not now"}}), 1);
  EXPECT_EQ(alerts.show({"Something happened", "", {}}), 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ApplicationEnd::setBegun(false);
}

} // namespace
} // namespace orv

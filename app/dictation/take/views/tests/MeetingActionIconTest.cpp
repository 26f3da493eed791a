// The icons of follow-up targets: an installed application's icon found through the target's
// identifiers and the alias table, the drawn artwork of Gmail and Slack, and misses looked up
// again.
#include <gtest/gtest.h>

#include "app/dictation/take/views/MeetingActionIcon.h"
#include "app/testkit/XvfbSession.h"

#include <QImage>

#include <fstream>

namespace orv {
namespace {

using App = MeetingAction::App;

QRgb centreOf(const QIcon& icon) {
  const QImage image = icon.pixmap(32, 32).toImage();
  return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(MeetingActionIcon, InstalledIconsArtworkAndMissesLookedUpAgain) {
  testing::XvfbSession::ensure();
  const auto folder = testing::XvfbSession::home() / "action-icons";
  const auto apps = folder / "applications";
  std::filesystem::create_directories(apps);
  const auto png = folder / "mail.png";
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(QString::fromStdString(png.string())));
  auto install = [&](const std::string& file) {
    std::ofstream(apps / file) << "[Desktop Entry]\nType=Application\nName=" << file
                               << "\nExec=true\nIcon=" << png.string() << "\n";
  };
  int reads = 0;
  auto installed = [&] {
    ++reads;
    return DesktopEntries({apps});
  };

  // Outlook is not installed, the desktop's mail application (Mail's stand-in) is.
  install("org.gnome.Evolution.desktop");
  EXPECT_EQ(centreOf(MeetingActionIcon::icon(App::outlook, installed)), qRgb(255, 0, 0));
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(MeetingActionIcon::icon(App::outlook, installed).isNull());
  EXPECT_EQ(reads, 1) << "a found icon is kept";

  // A miss is looked up again, and an application installed meanwhile is found.
  EXPECT_TRUE(MeetingActionIcon::icon(App::whatsapp, installed).isNull());
  EXPECT_TRUE(MeetingActionIcon::icon(App::whatsapp, installed).isNull());
  EXPECT_EQ(reads, 3);
  install("whatsapp-for-linux.desktop");
  EXPECT_FALSE(MeetingActionIcon::icon(App::whatsapp, installed).isNull());

  // No identifiers: Gmail's artwork without reading anything; "unknown" has nothing.
  reads = 0;
  const QIcon gmail = MeetingActionIcon::icon(App::gmail, installed);
  EXPECT_FALSE(gmail.isNull());
  EXPECT_EQ(centreOf(gmail), centreOf(MeetingActionIcon::artwork("ServiceIconGmail")));
  EXPECT_TRUE(MeetingActionIcon::icon(App::unknown, installed).isNull());
  EXPECT_EQ(reads, 0);
  // Slack not installed: its artwork.
  EXPECT_FALSE(MeetingActionIcon::icon(App::slack, installed).isNull());
  EXPECT_TRUE(MeetingActionIcon::artwork("ServiceIconCalendar").isNull());
}

} // namespace
} // namespace orv

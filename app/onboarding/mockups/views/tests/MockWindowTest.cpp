// The mock window and its player: the chrome's texts, tab and icons as recorded drawings and as
// pictures on a private X server (kept under "mockup-snapshots" for looking at), and the player's
// still pictures and phase reports on the manual clock and the shared frame timer.
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/views/AppScreenPlayer.h"
#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"
#include "app/onboarding/mockups/views/ChromeBrowserTop.h"
#include "app/onboarding/mockups/views/ChromeTab.h"
#include "app/onboarding/mockups/views/ChromeTabShape.h"
#include "app/onboarding/mockups/views/KitClaudeIcon.h"
#include "app/onboarding/mockups/views/KitGmailIcon.h"
#include "app/onboarding/mockups/views/KitMeetIcon.h"
#include "app/onboarding/mockups/views/KitWhatsAppIcon.h"
#include "app/onboarding/mockups/views/Omnibox.h"
#include "app/onboarding/mockups/views/tests/MockScreenTest.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <filesystem>

namespace orv {
namespace {

using testing::RecordingPaintDevice;
using P = AppScreenPhase;

// A dark desk with one frame of a played take on it, 30 points in from the top-left.
class MockWindowBackdrop : public QWidget {
public:
  explicit MockWindowBackdrop(AppScreenFrame frame) : frame_(std::move(frame)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x3A, 0x3F, 0x47));
    frame_.paint(p, QRectF(30, 20, 900, 560));
  }

private:
  AppScreenFrame frame_;
};

class MockWindow : public MockScreenTest {
protected:
  static AppScreenFrame frozen(AppScreenKind kind, double at, bool autoSend = true) {
    AppScreenPlayer player(
        {kind, "Running ten minutes late, start without me", 0.3, false, {}, autoSend, true, at});
    return player.frame();
  }

  ManualClock clock_;
};

TEST_F(MockWindow, ChromeDrawsEachKindsTabAndAddress) {
  struct ChromeCase {
    AppScreenKind kind;
    std::vector<QString> texts;
  };
  const std::vector<ChromeCase> cases = {
      {AppScreenKind::gmail, {"mail.google.com", "/mail/u/0/#inbox"}},
      {AppScreenKind::whatsapp, {"WhatsApp"}},
      {AppScreenKind::meet, {"Meet - abc-defg-hij", "meet.google.com", "/abc-defg-hij"}},
      {AppScreenKind::claude, {"Claude", "claude.ai", "/new"}},
  };
  const auto folder = orv::testing::pictureFolder("mockup-snapshots");
  std::filesystem::create_directories(folder);
  for (const ChromeCase& c : cases) {
    const std::string name(rawValue(c.kind));
    SCOPED_TRACE(name);
    const AppScreenFrame frame = frozen(c.kind, 2.4);
    RecordingPaintDevice device(900, 560);
    {
      QPainter p(&device);
      frame.paint(p, QRectF(0, 0, 900, 560));
    }
    for (const QString& text : c.texts)
      EXPECT_TRUE(device.drew(text)) << text.toStdString();
    if (c.kind == AppScreenKind::gmail) // its long title is cut (see below)
      EXPECT_TRUE(std::any_of(device.texts().begin(), device.texts().end(),
                              [](const auto& t) { return t.text.startsWith("Inbox (3) - "); }));

    // Typing and sent on the X server, with room around the window for its shadow.
    for (double at : {2.4, 6.4}) {
      MockWindowBackdrop backdrop(frozen(c.kind, at));
      backdrop.resize(960, 640);
      backdrop.show();
      ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return backdrop.isVisible(); }));
      const QImage image = backdrop.grab().toImage().convertToFormat(QImage::Format_ARGB32);
      const std::string file = "chrome-" + name + (at > 6 ? "-sent" : "-typing") + ".png";
      image.save(QString::fromStdString((folder / file).string()));
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
          colours.insert(image.pixel(x, y));
      EXPECT_GT(colours.size(), 40) << file << " is blank";
    }
  }
}

TEST_F(MockWindow, TabIconsAtLargeSize) {
  // The four tab icons at 96 points and the chat kind's browser top, for looking at.
  QImage image(4 * 112 + 16, 112 + 92, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    KitGmailIcon::paint(p, QRectF(16, 16, 96, 96));
    KitWhatsAppIcon::paint(p, QRectF(128, 16, 96, 96));
    KitMeetIcon::paint(p, QRectF(240, 16, 96, 96));
    KitClaudeIcon::paint(p, QRectF(352, 16, 96, 96));
    ChromeBrowserTop::paint(p, QRectF(0, 124, image.width(), ChromeBrowserTop::height),
                            AppScreenKind::whatsapp);
  }
  const auto folder = orv::testing::pictureFolder("mockup-snapshots");
  std::filesystem::create_directories(folder);
  image.save(QString::fromStdString((folder / "tab-icons.png").string()));
  for (int i = 0; i < 4; ++i) {
    int inked = 0;
    for (int y = 16; y < 112; y += 4)
      for (int x = 16 + i * 112; x < 112 + i * 112; x += 4)
        inked += image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_GT(inked, 60) << i; // of 576 samples
  }
}

TEST_F(MockWindow, LongTabTitlesEndInAnEllipsisWithinTheirRoom) {
  RecordingPaintDevice device(400, 60);
  {
    QPainter p(&device);
    ChromeTab::paint(p, QRectF(QPointF(20, 10), ChromeTab::size), AppScreenKind::gmail);
  }
  const QStringList texts = device.visibleTexts();
  ASSERT_EQ(texts.size(), 1);
  const QString& shown = texts[0];
  EXPECT_TRUE(shown.startsWith("Inbox (3)")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(QFontMetricsF(device.texts()[0].font).horizontalAdvance(shown), ChromeTab::titleRoom);
  EXPECT_EQ(device.texts()[0].box.left(), 20 + 12 + 16 + 8);
  // The close button keeps its place at the tab's right.
  ASSERT_FALSE(device.shapes().empty());
  EXPECT_NEAR(device.shapes().back().bounds.center().x(), 20 + 232 - 8 - 8, 0.5);
}

TEST_F(MockWindow, AddressSplitsAtTheFirstSlashOnly) {
  const std::vector<std::pair<QString, std::pair<QString, QString>>> cases = {
      {"meet.google.com/abc-defg-hij", {"meet.google.com", "/abc-defg-hij"}},
      {"mail.google.com/mail/u/0/#inbox", {"mail.google.com", "/mail/u/0/#inbox"}},
      {"web.whatsapp.com", {"web.whatsapp.com", ""}},
      {"host/", {"host", "/"}},
      {"/path", {"", "/path"}},
      {"", {"", ""}},
  };
  for (const auto& [url, runs] : cases)
    EXPECT_EQ(Omnibox::addressRuns(url), runs) << url.toStdString();

  // Drawn: the host in dark text, the path in grey; a host alone is dark.
  RecordingPaintDevice device(600, 40);
  {
    QPainter p(&device);
    Omnibox::paint(p, QRectF(0, 6, 600, 28), "meet.google.com/abc-defg-hij");
    Omnibox::paint(p, QRectF(0, 6, 600, 28), "web.whatsapp.com");
  }
  ASSERT_NE(device.findText("/abc-defg-hij"), nullptr);
  EXPECT_EQ(device.findText("/abc-defg-hij")->color, QColor(0x5F, 0x63, 0x68));
  EXPECT_EQ(device.findText("meet.google.com")->color, QColor(0x1F, 0x1F, 0x1F));
  EXPECT_EQ(device.findText("web.whatsapp.com")->color, QColor(0x1F, 0x1F, 0x1F));
  EXPECT_GT(device.findText("/abc-defg-hij")->box.left(),
            device.findText("meet.google.com")->box.left() + 60);
}

TEST_F(MockWindow, IconsAndTabKeepTheirShapes) {
  // The mail icon is limited by the width in a square and by the height in a wide canvas.
  EXPECT_EQ(KitGmailIcon::box(QRectF(0, 0, 16, 16)), QRectF(0, 2, 16, 12));
  EXPECT_EQ(KitGmailIcon::box(QRectF(0, 0, 40, 12)), QRectF(12, 0, 16, 12));
  // The chat icon draws a square of the smaller side at the left end.
  EXPECT_EQ(KitWhatsAppIcon::square(QRectF(4, 2, 40, 16)), QRectF(4, 2, 16, 16));
  // The tab's bottom corners flare 8 beyond it.
  EXPECT_EQ(ChromeTabShape::path(QRectF(0, 0, 232, 34)).boundingRect(), QRectF(-8, 0, 248, 34));
  EXPECT_EQ(ChromeBrowserTop::omniboxFrame(1100), QRectF(108, 43, 884, 28));
  EXPECT_EQ(AppWindowChrome::contentRect(QRectF(0, 0, 1100, 732), AppScreenKind::whatsapp),
            QRectF(0, 30, 1100, 702));
  EXPECT_EQ(AppWindowChrome::contentRect(QRectF(0, 0, 1100, 732), AppScreenKind::claude),
            QRectF(0, 76, 1100, 656));
}

TEST_F(MockWindow, ReducedMotionShowsEachKindsRestingPicture) {
  ReduceMotion::setReader([] { return true; });
  const std::string text = "See you at noon";
  struct StillCase {
    AppScreenKind kind;
    bool autoSend;
    P phase;
    bool caret, sent;
  };
  const StillCase cases[] = {
      {AppScreenKind::gmail, true, P::typing, true, false},
      {AppScreenKind::gmail, false, P::typing, true, false},
      {AppScreenKind::whatsapp, true, P::sent, true, true},
      {AppScreenKind::meet, true, P::sent, false, true},
      {AppScreenKind::claude, true, P::sent, false, true},
  };
  for (const StillCase& c : cases) {
    for (bool loop : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << rawValue(c.kind) << " autoSend " << c.autoSend << " loop " << loop);
      AppScreenPlayer player({c.kind, text, 0.3, loop, {}, c.autoSend, true, {}}, clock_);
      EXPECT_TRUE(player.isStill());
      clock_.advanceSeconds(3.3);
      const AppScreenFrame frame = player.frame();
      EXPECT_EQ(frame.phase, c.phase);
      EXPECT_EQ(frame.state, (AppScreenState{text, false, c.caret, c.sent}));
    }
  }
}

TEST_F(MockWindow, FrozenPicturesCountFromTheClockZeroAndBeatReducedMotion) {
  const AppScreenFrame start = frozen(AppScreenKind::gmail, 0);
  EXPECT_EQ(start.phase, P::idle);
  EXPECT_EQ(start.state, (AppScreenState{"", false, true, false}));
  // Before the zero: still idle, the caret on the blink rule (off at -0.3).
  EXPECT_EQ(frozen(AppScreenKind::gmail, -0.3).state, (AppScreenState{"", false, false, false}));
  // The start delay (0.3 s here) does not move a frozen picture: sent at 4.56 s.
  EXPECT_EQ(frozen(AppScreenKind::gmail, 4.56).phase, P::sent);
  ReduceMotion::setReader([] { return true; });
  EXPECT_EQ(frozen(AppScreenKind::gmail, 0).phase, P::idle);
}

TEST_F(MockWindow, PhasesAreReportedOncePerChangeAndEachCycleReplays) {
  std::vector<P> told;
  AppScreenPlayer player({AppScreenKind::whatsapp,
                          "On my way",
                          0.3,
                          true,
                          [&](P p) { told.push_back(p); },
                          true,
                          false,
                          {}},
                         clock_);
  player.resize(600, 360);
  player.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return player.isVisible(); }));
  EXPECT_EQ(told, std::vector<P>{P::idle});
  // Two cycles of 6.5 s after the 0.3 s delay, frame by frame.
  for (int frame = 0; frame < 60 * 13.2; ++frame) {
    clock_.advanceSeconds(1.0 / 60);
    FrameTicker::shared().tick();
  }
  const std::vector<P> expected = {P::idle, P::listening, P::typing, P::sent,
                                   P::idle, P::listening, P::typing, P::sent};
  EXPECT_EQ(told, expected);

  // Hidden and shown again: the take starts over from idle, start delay included.
  player.hide();
  clock_.advanceSeconds(2);
  told.clear();
  player.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return player.isVisible(); }));
  EXPECT_EQ(told, std::vector<P>{P::idle});
  clock_.advanceSeconds(0.3 + 0.25); // listening starts 0.26 s after the zero
  FrameTicker::shared().tick();
  EXPECT_EQ(player.frame().phase, P::idle);
  clock_.advanceSeconds(0.02);
  FrameTicker::shared().tick();
  EXPECT_EQ(told, (std::vector<P>{P::idle, P::listening}));
}

TEST_F(MockWindow, StillPlayersAreToldTheirPhaseOnceAndNotTicked) {
  std::vector<P> told;
  AppScreenPlayer player(
      {AppScreenKind::meet, "Notes", 0, true, [&](P p) { told.push_back(p); }, true, false, 7.0},
      clock_);
  player.resize(300, 200);
  player.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return player.isVisible(); }));
  for (int i = 0; i < 5; ++i) {
    clock_.advanceSeconds(1);
    FrameTicker::shared().tick();
  }
  EXPECT_EQ(told, std::vector<P>{P::sent});
}

TEST_F(MockWindow, AiChatKindDrawsItsOwnScreen) {
  RecordingPaintDevice device(600, 360);
  {
    QPainter p(&device);
    AppScreenView::paint(p, QRectF(0, 0, 600, 360), AppScreenKind::claude,
                         {"Hello there", true, true, false});
  }
  EXPECT_TRUE(device.drew("Claude"));
  EXPECT_TRUE(device.visibleTexts().join(' ').contains("Hello there"));
  EXPECT_FALSE(device.drew("How can I help you today?"));
  device.clear();
  {
    QPainter p(&device);
    AppScreenView::paint(p, QRectF(0, 0, 600, 360), AppScreenKind::claude,
                         {"Hello there", false, true, true});
  }
  // Sent: the prompt in its bubble and the empty docked composer.
  EXPECT_TRUE(device.visibleTexts().join(' ').contains("Hello there"));
  EXPECT_TRUE(device.drew("Reply to Claude…"));
  EXPECT_DOUBLE_EQ(AppScreenView::scale(QSizeF(600, 600)), 0.5);
  EXPECT_DOUBLE_EQ(AppScreenView::scale(QSizeF(1, 1)), 0.01);
}

} // namespace
} // namespace orv

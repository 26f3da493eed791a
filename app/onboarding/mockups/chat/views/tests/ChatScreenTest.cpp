// The chat mock-up on a private X server through the app-screen view: the read mark's timeline
// on the manual clock (sent, switched back and forth, hidden during the wait), the composer's
// text and send button, the sent bubble, and pictures of a take (kept under
// "mockup-snapshots" for looking at).
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/chat/WhatsAppChat.h"
#include "app/onboarding/mockups/chat/views/WhatsAppScreen.h"
#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QSet>

#include <filesystem>

namespace orv {
namespace {

using testing::RecordingPaintDevice;

const char* const chatTyped = "Quote is done, sending it through tonight";

class ChatScreen : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  void SetUp() override {
    ReduceMotion::setReader([] { return false; });
    view_ = std::make_unique<AppScreenView>(
        AppScreenKind::whatsapp, AppScreenState{"", false, true, false}, nullptr, clock_, clock_);
    view_->resize(1200, 720);
    view_->show();
    ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view_->isVisible(); }));
    screen_ = view_->findChild<WhatsAppScreen*>();
    ASSERT_NE(screen_, nullptr);
  }
  void TearDown() override {
    ReduceMotion::setReader([] { return false; });
  }

  void setSent(bool sent) { view_->setState({chatTyped, false, true, sent}); }
  bool read() const { return screen_->pane().read(); }
  // The screen as drawn now, recorded.
  std::unique_ptr<RecordingPaintDevice> record() const {
    auto device = std::make_unique<RecordingPaintDevice>(1200, 720);
    QPainter p(device.get());
    WhatsAppScreen::paint(p, QRectF(0, 0, 1200, 720), screen_->state(), screen_->pane().look());
    return device;
  }

  ManualClock clock_;
  std::unique_ptr<AppScreenView> view_;
  WhatsAppScreen* screen_ = nullptr;
};

TEST_F(ChatScreen, SentMessageTurnsReadAfterOnePointThreeSeconds) {
  setSent(true);
  clock_.advanceSeconds(1.29);
  EXPECT_FALSE(read());
  clock_.advanceSeconds(0.02);
  EXPECT_TRUE(read());
  // A new state from the owner keeps the mark.
  view_->setState({chatTyped, false, false, true});
  EXPECT_TRUE(read());
  // Sending stops (the take starts over): not read again.
  setSent(false);
  EXPECT_FALSE(read());
}

TEST_F(ChatScreen, OnlyTheLastSwitchToSentCounts) {
  setSent(true);
  clock_.advanceSeconds(0.5);
  setSent(false);
  clock_.advanceSeconds(0.3);
  setSent(true);
  clock_.advanceSeconds(1.29);
  EXPECT_FALSE(read()); // 2.09 s after the first switch: that task was cancelled
  clock_.advanceSeconds(0.02);
  EXPECT_TRUE(read());
}

TEST_F(ChatScreen, HiddenDuringTheWaitNeverTurnsRead) {
  setSent(true);
  clock_.advanceSeconds(0.5);
  view_->hide();
  clock_.advanceSeconds(3);
  EXPECT_FALSE(read());
  // Shown again: the task starts afresh.
  view_->show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view_->isVisible(); }));
  clock_.advanceSeconds(1.31);
  EXPECT_TRUE(read());
}

TEST_F(ChatScreen, TicksTurnFromGreyToBlueOverAFifthOfASecond) {
  const QColor grey(0x86, 0x96, 0xA0), blue(0x53, 0xBD, 0xEB);
  // The sent bubble's ticks: the lowest tick strokes in the thread.
  const auto sentTicks = [&] {
    auto device = record();
    QColor lowest;
    double top = 0;
    for (const auto& shape : device->shapes())
      if (shape.stroke.isValid() && shape.bounds.left() > 412 && shape.bounds.width() < 12 &&
          shape.bounds.bottom() < 720 - 72 && shape.bounds.top() >= top) {
        top = shape.bounds.top();
        lowest = shape.stroke;
      }
    return lowest;
  };
  setSent(true);
  clock_.advanceSeconds(1.0); // the bubble has settled in
  EXPECT_EQ(sentTicks(), grey);
  clock_.advanceSeconds(0.31);
  clock_.advanceSeconds(0.1);
  const QColor between = sentTicks();
  EXPECT_NE(between, grey);
  EXPECT_NE(between, blue);
  clock_.advanceSeconds(0.11);
  EXPECT_EQ(sentTicks(), blue);

  // Under reduce motion the colour jumps.
  ReduceMotion::setReader([] { return true; });
  setSent(false);
  setSent(true);
  clock_.advanceSeconds(1.31);
  EXPECT_EQ(sentTicks(), blue);
}

TEST_F(ChatScreen, ComposerShowsTheTypedLineThenTheSentBubble) {
  const QString typed = chatTyped;
  view_->setState({chatTyped, true, true, false});
  clock_.advanceSeconds(0.2);
  EXPECT_DOUBLE_EQ(screen_->pane().look().send, 1); // the send glyph, after its cross-fade
  auto device = record();
  EXPECT_TRUE(device->drew(QString::fromStdString(WhatsAppChat::openContactName())));
  ASSERT_NE(device->findText(typed), nullptr);
  EXPECT_GT(device->findText(typed)->box.top(), 720 - 72); // in the composer
  EXPECT_FALSE(device->drew("2:32 PM"));

  view_->setState({chatTyped, false, true, true});
  clock_.advanceSeconds(1.5);
  device = record();
  ASSERT_NE(device->findText(typed), nullptr);
  // Now in the thread (a thread taller than its area loses equal parts at both ends).
  EXPECT_LT(device->findText(typed)->box.top(), 720 - 72);
  ASSERT_NE(device->findText("2:32 PM"), nullptr);
  // The sent bubble is the last in the thread: its time lowest of all.
  for (const auto& text : device->texts())
    if (text.text.contains(" PM") || text.text.contains(" AM"))
      EXPECT_LE(text.box.top(), device->findText("2:32 PM")->box.top());
  EXPECT_DOUBLE_EQ(screen_->pane().look().send, 0); // the microphone again
}

TEST_F(ChatScreen, SentBubbleShowsEvenWithEmptyText) {
  view_->setState({"", false, true, true});
  clock_.advanceSeconds(1);
  EXPECT_TRUE(record()->drew("2:32 PM"));
  EXPECT_DOUBLE_EQ(screen_->pane().look().send, 0);
}

TEST_F(ChatScreen, LongLineKeepsItsEndAndCaretInTheField) {
  const std::string words =
      "Quote is done and I have added the extra tiling for the niche, the waterproofing and "
      "the new vanity, sending it through tonight finally";
  view_->setState({words, true, true, false});
  auto device = record();
  // The field spans from 412 + 18 + 26 + 14 to 1200 − 16 − 48 − 14; the text line ends 12 +
  // 24 + 10 before its right edge.
  const double fieldLeft = 470, fieldRight = 1122, lineRight = fieldRight - 46;
  const auto* text = device->findText(QString::fromStdString(words));
  ASSERT_NE(text, nullptr);
  EXPECT_LT(text->box.left(), fieldLeft); // its beginning cut off
  EXPECT_NEAR(text->box.right(), lineRight - 2.5, 0.5);
  const QColor accent(0x21, 0xC0, 0x63);
  int carets = 0;
  for (const auto& shape : device->shapes())
    if (shape.fill == accent && shape.bounds.width() < 2) {
      ++carets;
      EXPECT_LE(shape.bounds.right(), lineRight + 0.01);
      EXPECT_GE(shape.bounds.top(), 720 - 72);
    }
  EXPECT_EQ(carets, 1);
}

TEST_F(ChatScreen, ShortThreadSitsOnTheBottomWithWallpaperAbove) {
  RecordingPaintDevice device(1200, 3000);
  {
    QPainter p(&device);
    WhatsAppScreen::paint(p, QRectF(0, 0, 1200, 3000), {"", false, true, false});
  }
  const QColor incoming(0x24, 0x26, 0x26);
  double lowest = 0;
  for (const auto& shape : device.shapes())
    if (shape.fill == incoming)
      lowest = std::max(lowest, shape.bounds.bottom());
  EXPECT_NEAR(lowest, 3000 - 72 - 14, 0.01);
  // Wallpaper tiles from the top of the thread down.
  bool tileAtTop = false;
  for (const auto& shape : device.shapes())
    if (shape.fill.isValid() && shape.fill.alphaF() < 0.05 && shape.bounds.top() < 64 + 220)
      tileAtTop = true;
  EXPECT_TRUE(tileAtTop);
}

TEST_F(ChatScreen, PicturesOfATake) {
  const auto folder = orv::testing::pictureFolder("mockup-snapshots");
  std::filesystem::create_directories(folder);
  struct Picture {
    const char* name;
    AppScreenState state;
    double after;
  };
  const Picture pictures[] = {
      {"chat-empty", {"", false, true, false}, 0},
      {"chat-typing", {chatTyped, true, true, false}, 0.3},
      {"chat-sent", {chatTyped, false, true, true}, 0.7},
      {"chat-read", {chatTyped, false, true, true}, 1.4},
  };
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    view_->setState(picture.state);
    clock_.advanceSeconds(picture.after);
    const QImage image = view_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(1200, 720));
    image.save(QString::fromStdString((folder / (std::string(picture.name) + ".png")).string()));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3)
        colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 40) << "blank";
  }
  EXPECT_TRUE(read());
}

} // namespace
} // namespace orv

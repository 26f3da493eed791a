// The chat mock-up's arithmetic and still drawings: the two layouts' rules, the bubble's
// inline or stacked time, the canvas scaling and columns, the wallpaper's tiles, and the chat
// list's rows as recorded drawings.
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/chat/WhatsAppBubbleMetrics.h"
#include "app/onboarding/mockups/chat/WhatsAppCanvasLayout.h"
#include "app/onboarding/mockups/chat/WhatsAppCapWidth.h"
#include "app/onboarding/mockups/chat/WhatsAppChat.h"
#include "app/onboarding/mockups/chat/WhatsAppTailAlign.h"
#include "app/onboarding/mockups/chat/WhatsAppThreadItem.h"
#include "app/onboarding/mockups/chat/views/WhatsAppBubble.h"
#include "app/onboarding/mockups/chat/views/WhatsAppChatList.h"
#include "app/onboarding/mockups/chat/views/WhatsAppChatRow.h"
#include "app/onboarding/mockups/chat/views/WhatsAppDoodle.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppScreen.h"
#include "app/onboarding/mockups/chat/views/WhatsAppSendGlyph.h"
#include "app/testkit/XvfbSession.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace orv {
namespace {

using testing::RecordingPaintDevice;
using Size = WhatsAppProposal::Size;
using Rect = WhatsAppProposal::Rect;

class ChatLayout : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
};

TEST_F(ChatLayout, CapWidthOffersTheSmallerOfCapAndProposal) {
  const double inf = std::numeric_limits<double>::infinity();
  struct CapCase {
    std::optional<double> width, height;
    double cap;
    double offered;
  };
  const CapCase cases[] = {
      {std::nullopt, std::nullopt, 300, 300}, // unspecified: the cap
      {inf, 50, 300, 300},                    // unbounded: the cap
      {120, 50, 300, 120},                    // smaller than the cap
      {500, std::nullopt, 300, 300},          // larger than the cap
      {500, 50, 0, 0},                        // cap 0
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width.value_or(-1) << " cap " << c.cap);
    std::vector<WhatsAppProposal> asked;
    const WhatsAppCapWidth layout{c.cap};
    const Size size = layout.sizeThatFits({c.width, c.height}, [&](const WhatsAppProposal& p) {
      asked.push_back(p);
      return Size{77, 33}; // answered unchanged, whatever was offered
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].width, c.offered);
    EXPECT_EQ(asked[0].height, c.height); // passed on, unspecified or not
    EXPECT_EQ(size, (Size{77, 33}));
  }
  // No child: 0 × 0 and nothing placed; a child fills the bounds from their top-left corner.
  EXPECT_EQ(WhatsAppCapWidth{300}.sizeThatFits({200.0, 40.0}, {}), (Size{0, 0}));
  EXPECT_FALSE(WhatsAppCapWidth::place({5, 6, 70, 80}, false));
  EXPECT_EQ(WhatsAppCapWidth::place({5, 6, 70, 80}, true), (Rect{5, 6, 70, 80}));
}

TEST_F(ChatLayout, TailAlignKeepsTheLineEndInView) {
  const Rect bounds{10, 0, 100, 48};
  struct TailCase {
    double lineWidth;
    double x;
  };
  const TailCase cases[] = {
      {60, 10},   // narrower: at the leading edge
      {100, 10},  // exactly as wide: fills the bounds
      {130, -20}, // wider by 30: starts 30 left of the bounds
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.lineWidth);
    const Size line{c.lineWidth, 20};
    EXPECT_EQ(WhatsAppTailAlign::place(bounds, line), (Rect{c.x, 14, c.lineWidth, 20}));
    // The proposed width is reported even for a wider line; the height is always the line's.
    EXPECT_EQ(WhatsAppTailAlign::sizeThatFits({100.0, 48.0}, line), (Size{100, 20}));
    EXPECT_EQ(WhatsAppTailAlign::sizeThatFits({}, line), (Size{c.lineWidth, 20}));
  }
  EXPECT_EQ(WhatsAppTailAlign::sizeThatFits({100.0, 48.0}, std::nullopt), (Size{0, 0}));
  EXPECT_FALSE(WhatsAppTailAlign::place(bounds, std::nullopt));
}

TEST_F(ChatLayout, BubbleTimeStaysInlineUpToTheCapAndDropsBelowPastIt) {
  EXPECT_TRUE(WhatsAppBubbleMetrics::fitsInline(100, 50, 164));
  EXPECT_FALSE(WhatsAppBubbleMetrics::fitsInline(100, 50, 163.99));

  const QString text = "Running late, start without me";
  const QFontMetricsF textMetrics(WhatsAppPalette::font(15.5));
  const QFontMetricsF metaMetrics(WhatsAppPalette::font(12));
  const double meta = metaMetrics.horizontalAdvance("4:52 PM") + 4 + 16;
  const double exact = textMetrics.horizontalAdvance(text) + 14 + meta;
  const double row = exact + 200; // the cap, not the row, limits the content
  const WhatsAppBubble::Layout inlined =
      WhatsAppBubble{true, text, "4:52 PM", true, exact}.layout(row);
  EXPECT_TRUE(inlined.inlineMeta);
  EXPECT_DOUBLE_EQ(inlined.content.width(), exact);
  EXPECT_DOUBLE_EQ(inlined.bubble.width(), exact + 22);
  const WhatsAppBubble::Layout stacked =
      WhatsAppBubble{true, text, "4:52 PM", true, exact - 0.5}.layout(row);
  EXPECT_FALSE(stacked.inlineMeta);
  EXPECT_LE(stacked.content.width(), exact - 0.5);               // wrapped at the cap
  EXPECT_GT(stacked.content.height(), inlined.content.height()); // the time on its own line
  const auto inlineAt = [&](bool out, double cap, double rowWidth) {
    return WhatsAppBubble{out, text, "4:52 PM", true, cap}.layout(rowWidth).inlineMeta;
  };
  // An incoming bubble has no ticks in its meta row, so it stays inline 20 points sooner.
  EXPECT_TRUE(inlineAt(false, exact - 20, row));
  EXPECT_FALSE(inlineAt(false, exact - 20.5, row));
  // A row narrower than the cap limits the content instead (the padding taken off).
  EXPECT_FALSE(inlineAt(true, exact, exact + 21));
  EXPECT_TRUE(inlineAt(true, exact, exact + 22));
}

TEST_F(ChatLayout, OnlyOutgoingBubblesShowTicksColouredByRead) {
  const auto tickStrokes = [](const WhatsAppBubble& bubble) {
    RecordingPaintDevice device(600, 200);
    {
      QPainter p(&device);
      bubble.paint(p, {0, 0}, 600);
    }
    std::vector<QColor> colours;
    for (const auto& shape : device.shapes())
      if (shape.stroke.isValid())
        colours.push_back(shape.stroke);
    return colours;
  };
  const QColor grey(0x86, 0x96, 0xA0), blue(0x53, 0xBD, 0xEB);
  EXPECT_TRUE(tickStrokes({false, "Sure", "9:12 AM", true, 300}).empty());
  EXPECT_TRUE(tickStrokes({false, "Sure", "9:12 AM", false, 300}).empty());
  EXPECT_EQ(tickStrokes({true, "Sure", "9:12 AM", true, 300}), (std::vector<QColor>{blue, blue}));
  EXPECT_EQ(tickStrokes({true, "Sure", "9:12 AM", false, 300}), (std::vector<QColor>{grey, grey}));

  // Outgoing bubbles hug the trailing edge of their row, incoming ones the leading edge.
  const WhatsAppBubble out{true, "Sure", "9:12 AM", true, 300};
  const WhatsAppBubble in{false, "Sure", "9:12 AM", true, 300};
  EXPECT_DOUBLE_EQ(out.bubbleRect({56, 10}, 500).right(), 556);
  EXPECT_DOUBLE_EQ(in.bubbleRect({56, 10}, 500).left(), 56);
}

TEST_F(ChatLayout, CanvasScalesToTheSizeGivenAndThePaneTakesTheRest) {
  struct CanvasCase {
    double w, h;
    double scale, canvasW, canvasH, pane;
  };
  const CanvasCase cases[] = {
      {1200, 720, 1, 1200, 720, 788},
      {600, 360, 0.5, 1200, 720, 788},
      {1200, 400, 400.0 / 720, 2160, 720, 1748},
      {1, 1, 0.01, 100, 100, 0}, // never below 0.01; the pane never below 0
      {0, 0, 0.01, 0, 0, 0},
  };
  for (const CanvasCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    const WhatsAppCanvasLayout l = WhatsAppCanvasLayout::forSize(c.w, c.h);
    EXPECT_NEAR(l.scale, c.scale, 1e-9);
    EXPECT_NEAR(l.canvas.width, c.canvasW, 1e-6);
    EXPECT_NEAR(l.canvas.height, c.canvasH, 1e-6);
    EXPECT_NEAR(l.paneWidth, c.pane, 1e-6);
  }
  EXPECT_NEAR(WhatsAppCanvasLayout::forSize(1200, 400).scale, 0.556, 0.0005);
  // Drawn near zero: everything shrinks, the pane's bubbles get no width, and it still draws.
  for (double side : {0.0, 1.0}) {
    RecordingPaintDevice device(1, 1);
    {
      QPainter p(&device);
      WhatsAppScreen::paint(p, QRectF(0, 0, side, side), {"On my way", false, true, true});
    }
    EXPECT_TRUE(device.drew("2:32 PM")) << side;
  }
  // The bubble cap: (pane − 112) × 0.66, and 0 for a pane of 112 or less.
  EXPECT_DOUBLE_EQ(WhatsAppCanvasLayout::bubbleCap(788), 676 * 0.66);
  EXPECT_DOUBLE_EQ(WhatsAppCanvasLayout::bubbleCap(112), 0);
  EXPECT_DOUBLE_EQ(WhatsAppCanvasLayout::bubbleCap(40), 0);
}

TEST_F(ChatLayout, WallpaperTilesOneBeyondTheLastVisible) {
  const std::vector<QPointF> expected = {{0, 0},   {220, 0},   {440, 0},
                                         {0, 220}, {220, 220}, {440, 220}};
  EXPECT_EQ(WhatsAppDoodle::tileOrigins({440, 220}), expected);
  EXPECT_EQ(WhatsAppDoodle::tileOrigins({0, 0}), std::vector<QPointF>{QPointF(0, 0)});
  EXPECT_EQ(WhatsAppDoodle::tileOrigins({-5, std::nan("")}), std::vector<QPointF>{QPointF(0, 0)});
  EXPECT_EQ(WhatsAppDoodle::tileOrigins({441, 1}).size(), 4u * 2u);

  // The tile's stroke drawn once per tile, faint white, translated by the tile origins.
  RecordingPaintDevice device(440, 220);
  {
    QPainter p(&device);
    WhatsAppDoodle::paint(p, QRectF(0, 0, 440, 220));
  }
  ASSERT_EQ(device.shapes().size(), 6u);
  const QRectF first = device.shapes()[0].bounds;
  EXPECT_TRUE(QRectF(0, 0, 220, 220).contains(first));
  // The outline is the tile path's motifs widened by half the 1.6 line on each side.
  const QRectF motifs = WhatsAppDoodle::tile().boundingRect();
  EXPECT_NEAR(first.left(), motifs.left() - 0.8, 0.05);
  EXPECT_NEAR(first.bottom(), motifs.bottom() + 0.8, 0.05);
  for (size_t i = 0; i < 6; ++i) {
    const auto& shape = device.shapes()[i];
    EXPECT_NEAR(shape.fill.alphaF(), 0.035, 0.005);
    EXPECT_EQ(shape.fill.rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(shape.bounds, first.translated(expected[i]));
  }
}

TEST_F(ChatLayout, SendGlyphScalesByItsWidthAlone) {
  RecordingPaintDevice device(100, 100);
  {
    QPainter p(&device);
    WhatsAppSendGlyph::paint(p, QRectF(10, 10, 48, 20), Qt::black);
  }
  ASSERT_EQ(device.shapes().size(), 1u);
  // The 24-unit grid at 2 units a point, from the frame's top-left corner.
  EXPECT_EQ(device.shapes()[0].bounds, QRectF(10 + 4, 10 + 6, 42, 36));
}

TEST_F(ChatLayout, DemoListShowsCountsInPlaceOfPinsAndHighlightsTheOpenChat) {
  const auto& chats = WhatsAppChat::demoList();
  ASSERT_EQ(chats.size(), 8u);
  EXPECT_EQ(&chats, &WhatsAppChat::demoList()); // made once: ids stay
  EXPECT_EQ(chats[1].name, WhatsAppChat::openContactName());
  EXPECT_EQ(chats[1].avatar, WhatsAppChat::openContactAvatar());
  EXPECT_EQ(chats[1].preview, WhatsAppThreadItem::demoThread().back().text);
  EXPECT_EQ(WhatsAppThreadItem::demoThread().size(), 11u);

  RecordingPaintDevice device(340, 720);
  {
    QPainter p(&device);
    WhatsAppChatList::paint(p, QRectF(0, 0, 340, 720));
  }
  const QColor accent(0x21, 0xC0, 0x63), grey(0x86, 0x96, 0xA0), highlight(0x2E, 0x30, 0x30);
  const auto rowOf = [](const QRectF& r) {
    return int(std::floor((r.center().y() - WhatsAppChatList::rowsTop) / WhatsAppChatRow::height));
  };
  // Times: in the accent only where there is an unread count.
  ASSERT_NE(device.findText("2:14 PM"), nullptr);
  EXPECT_EQ(device.findText("2:14 PM")->color, accent);
  EXPECT_EQ(device.findText("9:18 AM")->color, grey);
  EXPECT_TRUE(device.drew("2"));
  // Pins (filled grey, 16 wide) only in the pinned row without a count; the one highlight on
  // the open chat's row.
  std::vector<int> pinRows, highlightRows;
  for (const auto& shape : device.shapes()) {
    if (shape.fill == grey && shape.bounds.width() < 17)
      pinRows.push_back(rowOf(shape.bounds));
    if (shape.fill == highlight && shape.bounds.top() >= WhatsAppChatList::rowsTop)
      highlightRows.push_back(rowOf(shape.bounds));
  }
  EXPECT_EQ(pinRows, std::vector<int>{1});
  EXPECT_EQ(highlightRows, std::vector<int>{1});
  // The row without ticks starts its preview at the text edge; one with ticks after them.
  EXPECT_DOUBLE_EQ(device.findText("Price list sent through")->box.left(), 8 + 76);
  EXPECT_DOUBLE_EQ(device.findText("See you at 10:30")->box.left(), 8 + 76 + 22);
}

TEST_F(ChatLayout, LongNamesAndPreviewsEndInAnEllipsisOnOneLine) {
  WhatsAppChat chat = WhatsAppChat::demoList()[3];
  chat.name = "Coastline Tiles and Stone Supplies of the Northern Beaches";
  chat.preview = "Price list sent through, with the matte and gloss ranges and the lead times";
  RecordingPaintDevice device(340, 72);
  {
    QPainter p(&device);
    WhatsAppChatRow::paint(p, QRectF(8, 0, 324, 72), chat);
  }
  int elided = 0;
  for (const auto& text : device.texts()) {
    if (text.text.endsWith(QChar(0x2026))) {
      ++elided;
      EXPECT_LE(text.box.right(), 8 + 324 - 12 + 0.5) << text.text.toStdString();
      EXPECT_LT(text.box.height(), 30); // one line
    }
  }
  EXPECT_EQ(elided, 2);
}

} // namespace
} // namespace orv

/*
 * Paints the open chat as three stacked bands and holds the live values that animate it. An
 * instance takes states through appear() and setState() and turns them into jumps or animations,
 * which look() samples at one moment; the static paint() then draws from a state and a Look
 * without touching the instance. The text field follows the state, while the sent bubble's text,
 * place and ticks come from the Look, so the bubble can outlast the state that sent it.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppChatPane.h"

#include "app/onboarding/mockups/chat/WhatsAppCanvasLayout.h"
#include "app/onboarding/mockups/chat/WhatsAppChat.h"
#include "app/onboarding/mockups/chat/WhatsAppTailAlign.h"
#include "app/onboarding/mockups/chat/WhatsAppThreadItem.h"
#include "app/onboarding/mockups/chat/views/WhatsAppAvatar.h"
#include "app/onboarding/mockups/chat/views/WhatsAppBubble.h"
#include "app/onboarding/mockups/chat/views/WhatsAppDoodle.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppSendGlyph.h"
#include "app/onboarding/mockups/chat/views/WhatsAppSymbol.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

const QString& sentWhen() {
  static const QString when = QStringLiteral("2:32 PM");
  return when;
}

// The typed text stays in the state after sending, so both tests are needed: "Hi" not yet sent
// gives the send glyph, while "Hi" already sent, or no text, gives the microphone.
bool showsSend(const AppScreenState& state) {
  return !state.typed.empty() && !state.sent;
}

// Blends channel by channel, with `t` held to 0..1 so that no channel leaves the range of its two
// ends. Alpha is not carried over: the result is opaque.
QColor mixColour(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void paneHeader(QPainter& p, const QRectF& r) {
  p.fillRect(r, WhatsAppPalette::canvas());
  const double mid = r.center().y();
  WhatsAppAvatar::paint(p, {r.left() + 16 + 20, mid}, 40, WhatsAppChat::openContactAvatar());
  const QFont nameFont = WhatsAppPalette::font(16, QFont::DemiBold);
  const QFont onlineFont = WhatsAppPalette::font(13);
  const double nameH = QFontMetricsF(nameFont).height(),
               onlineH = QFontMetricsF(onlineFont).height();
  const double left = r.left() + 16 + 40 + 12, top = mid - (nameH + onlineH) / 2;
  // What is left for the name once the three 44-wide icon cells and the 18 margin are taken off: a
  // pane 800 wide leaves 800 - 18 - 132 - 68 = 582. Longer names are elided, and a very narrow
  // pane gives 0 rather than a negative width.
  const double room = std::max(r.right() - 18 - 3 * 44 - left, 0.0);
  const QString name = QString::fromStdString(WhatsAppChat::openContactName());
  p.setFont(nameFont);
  p.setPen(WhatsAppPalette::text());
  p.drawText(QRectF(left, top, room, nameH), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, room));
  p.setFont(onlineFont);
  p.setPen(WhatsAppPalette::secondary());
  p.drawText(QRectF(left, top + nameH, room, onlineH), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("online"));
  struct HeaderIcon {
    const char* name;
    double points;
  };
  const HeaderIcon icons[] = {{"video", 20}, {"phone", 19}, {"ellipsis.circle", 21}};
  double x = r.right() - 18 - 3 * 44;
  for (const HeaderIcon& icon : icons) {
    WhatsAppSymbol::draw(p, icon.name, QRectF(x, mid - 14, 44, 28), icon.points, QFont::Normal,
                         WhatsAppPalette::headerIcon());
    x += 44;
  }
  p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), WhatsAppPalette::separator());
}

// The day chip's own height and its padded height in the column.
double dayChipHeight() {
  return QFontMetricsF(WhatsAppPalette::font(13, QFont::DemiBold)).height() + 8;
}

// `top` is the top of the padded row, not of the chip: the chip starts 8 lower, which matches the
// 16 that the thread adds to its height. The width is the label plus 12 on each side.
void dayChip(QPainter& p, double centreX, double top, const QString& label) {
  const QFont font = WhatsAppPalette::font(13, QFont::DemiBold);
  const double width = QFontMetricsF(font).horizontalAdvance(label) + 24;
  const QRectF chip(centreX - width / 2, top + 8, width, dayChipHeight());
  QPainterPath shape;
  shape.addRoundedRect(chip, 8, 8);
  p.fillPath(shape, WhatsAppPalette::raised());
  p.setFont(font);
  p.setPen(WhatsAppPalette::headerIcon());
  p.drawText(chip, Qt::AlignCenter, label);
}

// Demo messages are passed as read. The values follow the declaration order of the bubble's
// fields, so reordering those fields means changing this list too.
WhatsAppBubble threadBubble(const WhatsAppThreadItem& item, double cap) {
  return {item.out, QString::fromStdString(item.text), QString::fromStdString(item.when), true,
          cap};
}

// Lays the column out from the bottom up. All heights are measured first, because the total
// decides how far the bottom moves; the sent bubble is then placed at the bottom and the older
// items are stacked above it.
void thread(QPainter& p, const QRectF& area, double paneWidth, const WhatsAppChatPane::Look& look,
            bool entering) {
  p.save();
  p.setClipRect(area, Qt::IntersectClip);
  p.fillRect(area, WhatsAppPalette::thread());
  WhatsAppDoodle::paint(p, area);
  const double cap = WhatsAppCanvasLayout::bubbleCap(paneWidth);
  // The row is inset by 56 on both sides.
  const double rowWidth = std::max(paneWidth - 112, 0.0), rowLeft = area.left() + 56;
  const auto& items = WhatsAppThreadItem::demoThread();
  std::vector<double> heights;
  double column = 14;
  for (const WhatsAppThreadItem& item : items) {
    heights.push_back(item.kind == WhatsAppThreadItem::Kind::day
                          ? dayChipHeight() + 16
                          : threadBubble(item, cap).height(rowWidth));
    column += heights.back();
  }
  column += 6 * double(items.size() - 1);
  const WhatsAppBubble sent{true, look.sentText, sentWhen(), look.read, cap};
  // A slot below 0 counts as no bubble, so an animation that dips under its end cannot pull the
  // column down.
  const double slot = std::max(look.slot, 0.0);
  const double sentHeight = slot > 0 ? sent.height(rowWidth) : 0;
  // The sent bubble takes up room in step with its slot: at 0.5, a bubble 40 high adds 0.5 * (40 +
  // 6) = 23, so the older messages slide up instead of jumping. As for the excess, a column of 700
  // in an area of 600 moves down by 50, which cuts 50 at each end.
  column += slot * (sentHeight + 6);
  // A short column sits on the bottom edge; a tall one loses equal parts at both ends.
  const double bottom = area.bottom() + std::max(column - area.height(), 0.0) / 2 - 14;
  if (slot > 0) {
    const QRectF bubble = sent.bubbleRect({rowLeft, bottom - sentHeight}, rowWidth);
    p.save();
    const double in = std::min(slot, 1.0);
    p.setOpacity(in);
    if (entering) {
      // Grows from 0.96 about its bottom-trailing corner and rises from 8 below; it leaves by
      // fading alone.
      p.translate(bubble.bottomRight() + QPointF(0, 8 * (1 - look.slot)));
      // Scale and rise use the raw slot, while the opacity is capped at 1: a slot of 1.02 gives a
      // scale of 1.0008 and lifts the bubble 0.16 above its place. The translations on either side
      // of the scale keep the bottom-trailing corner as the fixed point.
      const double scale = 0.96 + 0.04 * look.slot;
      p.scale(scale, scale);
      p.translate(-bubble.bottomRight());
    }
    sent.paint(p, {rowLeft, bottom - sentHeight}, rowWidth,
               mixColour(WhatsAppPalette::secondary(), WhatsAppPalette::readTicks(), look.ticks));
    p.restore();
  }
  // Starts above the sent bubble's current share of the column, or right at the bottom when there
  // is none. Each pass first moves up by the item's own height, since items are painted from their
  // top.
  double y = bottom - slot * (sentHeight + 6);
  for (size_t i = items.size(); i-- > 0;) {
    y -= heights[i];
    if (items[i].kind == WhatsAppThreadItem::Kind::day)
      dayChip(p, area.left() + paneWidth / 2, y, QString::fromStdString(items[i].label));
    else
      threadBubble(items[i], cap).paint(p, {rowLeft, y}, rowWidth);
    y -= 6;
  }
  p.restore();
}

void messageField(QPainter& p, const QRectF& field, const AppScreenState& state) {
  QPainterPath shape;
  shape.addRoundedRect(field, 24, 24);
  p.fillPath(shape, WhatsAppPalette::raised());
  QPen outline(WhatsAppPalette::outline(), 1);
  outline.setCapStyle(Qt::FlatCap);
  outline.setJoinStyle(Qt::MiterJoin);
  p.strokePath(shape, outline);
  const double mid = field.center().y();
  const QRectF smiley(field.right() - 12 - 24, mid - 12, 24, 24);
  WhatsAppSymbol::draw(p, "face.smiling", smiley, 20, QFont::Normal, WhatsAppPalette::headerIcon());
  // The text line and its caret, end kept in view.
  const QRectF bounds(field.left() + 18, field.top(),
                      std::max(smiley.left() - 10 - field.left() - 18, 0.0), field.height());
  const QFont font = WhatsAppPalette::font(15.5);
  const QFontMetricsF metrics(font);
  // Once sent, the text shows in the thread, so the field is drawn empty although the state still
  // holds it.
  const QString shown = state.sent ? QString() : QString::fromStdString(state.typed);
  const double textWidth = metrics.horizontalAdvance(shown);
  // The ideal width covers the text, a gap of 1 and the 1.5-wide caret, so text 100 wide asks for
  // 102.5. Leaving the caret out would let the clip cut it off at the end of a long line.
  const WhatsAppProposal::Size ideal{textWidth + 1 + 1.5, std::max(metrics.height(), 18.6)};
  const auto frame = WhatsAppTailAlign::place(
      {bounds.left(), bounds.top(), bounds.width(), bounds.height()}, ideal);
  p.save();
  p.setClipRect(bounds, Qt::IntersectClip);
  const QRectF line(frame->x, frame->y, frame->width, frame->height);
  p.setFont(font);
  p.setPen(WhatsAppPalette::text());
  p.drawText(QRectF(line.left(), line.bottom() - metrics.height(), textWidth, metrics.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  // The caret is 18.6 high and reaches 3.4 below the bottom of the line.
  if (state.caretVisible)
    p.fillRect(QRectF(line.left() + textWidth + 1, line.bottom() - 18.6 + 3.4, 1.5, 18.6),
               WhatsAppPalette::accent());
  p.restore();
}

// Cross-fades the microphone (`v` 0) into the send glyph (`v` 1) on a constant disc. Halfway, both
// are drawn at half opacity and at scale 0.8.
void roundButton(QPainter& p, const QRectF& button, double v) {
  p.setPen(Qt::NoPen);
  p.setBrush(WhatsAppPalette::accent());
  p.drawEllipse(button);
  const QPointF c = button.center();
  const auto layer = [&](double opacity, double scale, const std::function<void()>& draw) {
    if (opacity <= 0)
      return;
    p.save();
    // Multiplied by the current opacity, so a fade set by the caller still applies; painter
    // opacity does not accumulate by itself.
    p.setOpacity(p.opacity() * std::min(opacity, 1.0));
    p.translate(c);
    p.scale(scale, scale);
    p.translate(-c);
    draw();
    p.restore();
  };
  layer(1 - v, 1 - 0.4 * v, [&] {
    WhatsAppSymbol::draw(p, "mic.fill", button, 20, QFont::Medium, WhatsAppPalette::onAccent());
  });
  layer(v, 0.6 + 0.4 * v, [&] {
    WhatsAppSendGlyph::paint(p, QRectF(c - QPointF(10, 10), QSizeF(20, 20)),
                             WhatsAppPalette::onAccent());
  });
}

void composer(QPainter& p, const QRectF& r, const AppScreenState& state, double send) {
  p.fillRect(r, WhatsAppPalette::canvas());
  const double mid = r.center().y();
  WhatsAppSymbol::draw(p, "plus", QRectF(r.left() + 18, mid - 13, 26, 26), 22, QFont::Normal,
                       WhatsAppPalette::headerIcon());
  const QRectF button(r.right() - 16 - 48, mid - 24, 48, 48);
  // The field takes what is left between the plus sign and the button: in a composer 800 wide it
  // runs from 58 to 722.
  const double fieldLeft = r.left() + 18 + 26 + 14;
  messageField(p, QRectF(fieldLeft, mid - 24, std::max(button.left() - 14 - fieldLeft, 0.0), 48),
               state);
  roundButton(p, button, send);
}

} // namespace

// The read flag and tick colour keep their defaults, so a sent bubble appears unread.
WhatsAppChatPane::Look WhatsAppChatPane::Look::still(const AppScreenState& state) {
  Look look;
  look.slot = state.sent ? 1 : 0;
  look.send = showsSend(state) ? 1 : 0;
  look.sentText = QString::fromStdString(state.typed);
  return look;
}

// The callback asks for the current read value instead of assuming it is true, so the ticks can
// fade either way. It captures `this`, so the pane must stay at its address while the read mark
// can still call back.
WhatsAppChatPane::WhatsAppChatPane(Clock& clock, Executor& main, std::function<void()> onChange)
    : clock_(clock), onChange_(std::move(onChange)), readMark_(main, [this] {
        ticks_.animate(readMark_.read() ? 1 : 0, TimingCurve::easeOut(0.2), clock_.now(),
                       ReduceMotion::isOn());
        if (onChange_)
          onChange_();
      }) {}

void WhatsAppChatPane::appear(const AppScreenState& state) {
  state_ = state;
  onScreen_ = true;
  if (state.sent)
    sentText_ = QString::fromStdString(state.typed);
  slot_.set(state.sent ? 1 : 0);
  send_.set(showsSend(state) ? 1 : 0);
  readMark_.start(state.sent);
  ticks_.set(0);
}

void WhatsAppChatPane::disappear() {
  onScreen_ = false;
  readMark_.cancel();
}

// Animates just what differs from the previous state, so passing an equal state again restarts
// nothing.
void WhatsAppChatPane::setState(const AppScreenState& state) {
  const AppScreenState before = std::exchange(state_, state);
  const TimePoint now = clock_.now();
  const bool still = ReduceMotion::isOn();
  // Updated only while sent, so that the bubble keeps its words while it fades out.
  if (state.sent)
    sentText_ = QString::fromStdString(state.typed);
  if (showsSend(state) != showsSend(before))
    send_.animate(showsSend(state) ? 1 : 0, TimingCurve::easeOut(0.18), now, still);
  if (state.sent != before.sent) {
    slot_.animate(state.sent ? 1 : 0, TimingCurve::spring(0.55, 0.85), now, still);
    // Off screen the read mark is left alone; appear() starts it later from the state it is given.
    if (onScreen_)
      readMark_.start(state.sent);
  }
}

WhatsAppChatPane::Look WhatsAppChatPane::look() const {
  // One time for all values, so that they describe the same moment.
  const TimePoint now = clock_.now();
  Look look;
  look.read = readMark_.read();
  look.ticks = ticks_.value(now);
  look.slot = slot_.value(now);
  look.send = send_.value(now);
  look.sentText = sentText_;
  return look;
}

// Covers the animated values only. A read mark that is still waiting does not count as movement;
// its change arrives through onChange_.
bool WhatsAppChatPane::isMoving() const {
  const TimePoint now = clock_.now();
  return !ticks_.isSettled(now) || !slot_.isSettled(now) || !send_.isSettled(now);
}

void WhatsAppChatPane::paint(QPainter& p, const QRectF& rect, const AppScreenState& state,
                             const Look& look) {
  p.save();
  paneHeader(p, QRectF(rect.left(), rect.top(), rect.width(), headerHeight));
  // The thread gets what the two fixed bands leave: 700 - 64 - 72 = 564. Under 136 it shrinks to
  // nothing, and the composer then follows the header directly.
  const QRectF area(rect.left(), rect.top() + headerHeight, rect.width(),
                    std::max(rect.height() - headerHeight - composerHeight, 0.0));
  thread(p, area, rect.width(), look, state.sent);
  composer(p, QRectF(rect.left(), area.bottom(), rect.width(), composerHeight), state, look.send);
  p.restore();
}

} // namespace orv

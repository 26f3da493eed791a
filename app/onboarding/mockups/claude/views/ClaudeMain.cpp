/*
 * Runs and paints the main chat area, which turns from a greeting into a conversation once the
 * state is sent. State changes start time-based animations, and the reply timeline reports its
 * steps to `onTimeline`, which starts others and notifies the owner. `look()` samples all of this
 * into a plain value, and the static `paint` draws from that value and a state alone, so it works
 * without an instance. The timeline starts only between `appear` and `disappear`.
 */
#include "app/onboarding/mockups/claude/views/ClaudeMain.h"

#include "app/onboarding/mockups/claude/ClaudeReply.h"
#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeComposer.h"
#include "app/onboarding/mockups/claude/views/ClaudeSparkMark.h"
#include "app/onboarding/mockups/claude/views/ClaudeSymbol.h"
#include "app/onboarding/mockups/claude/views/ClaudeText.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

// (928 - 640) / 2 = 144, the left edge shared by the composer, the reply and the action icons.
constexpr double mainColumnLeft = (ClaudeMain::width - ClaudeMain::columnWidth) / 2;

TimingCurve mainTurnCurve(double seconds) {
  return TimingCurve::bezier(0.65, 0, 0.35, 1, seconds);
}

// Asks an undocked composer, so the fade started here follows the same rule the composer uses at
// rest.
bool mainShowsSend(const AppScreenState& state) {
  return ClaudeComposer{state, false}.showsSend();
}

// The length is passed because a string_view need not end in a null character.
QString mainText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void mainGreetingFace(QPainter& p, const AppScreenState& state, const ClaudeMain::Look& look) {
  QFont font = ClaudeText::font(40, QFont::Light, true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
  const QString text = ClaudeMain::greeting();
  const QFontMetricsF metrics(font);
  const double textW = metrics.horizontalAdvance(text);
  const double rowH = std::max(40.0, metrics.height());
  // Centres spark, gap and text as one row. A text 400 wide gives (928 - 454) / 2 = 237 for the
  // spark and 237 + 54 = 291 for the text.
  const double rowLeft = (ClaudeMain::width - (40 + 14 + textW)) / 2;
  const double top = ClaudeMain::greetingTop;
  ClaudeSparkMark::paint(p, QRectF(rowLeft, top + (rowH - 40) / 2, 40, 40));
  p.setFont(font);
  p.setPen(ClaudeColors::title());
  p.drawText(QRectF(rowLeft + 54, top, textW + 2, rowH), Qt::AlignLeft | Qt::AlignVCenter, text);
  ClaudeComposer composer{state, false, look.lit, look.send};
  composer.paint(p, QPointF(mainColumnLeft, top + rowH + 30));
}

// The reply's paragraphs as far as `replyChars` goes; returns the y under the last one drawn.
double mainReplyText(QPainter& p, double y, int replyChars) {
  // Paragraphs not yet reached are skipped and take no height, so the returned y moves down as the
  // reply is typed. Index 1 is a heading with 14 extra above it, and those from 2 on are bullets.
  for (std::size_t k = 0; k < ClaudeReply::paragraphCount; ++k) {
    const std::string_view shown = ClaudeReply::shownOf(replyChars, k);
    if (shown.empty())
      continue;
    const QFont font = ClaudeText::font(17, k == 1 ? QFont::DemiBold : QFont::Normal, true);
    double left = mainColumnLeft;
    if (k == 1)
      y += 14;
    if (k >= 2) {
      p.setPen(Qt::NoPen);
      p.setBrush(ClaudeColors::reply());
      p.drawEllipse(QRectF(mainColumnLeft + 6, y + 11, 5, 5));
      left += 20;
    }
    // The wrap width shrinks by the bullet's indent, from 640 to 620, so bulleted text still ends
    // at the column's right edge.
    y += ClaudeText::draw(p, QPointF(left, y), mainText(shown), font,
                          ClaudeMain::columnWidth - (left - mainColumnLeft), 5,
                          ClaudeColors::reply());
    y += 8;
  }
  return y;
}

void mainConversationFace(QPainter& p, const AppScreenState& state, const ClaudeMain::Look& look) {
  const QFont promptFont = ClaudeText::font(15, QFont::Normal);
  const QString prompt = QString::fromStdString(ClaudeReply::promptText(state.typed));
  const QSizeF promptSize = ClaudeText::size(prompt, promptFont, 448, 4);
  // The bubble hugs its text up to 448 and is aligned right. A prompt 200 wide gives a bubble of
  // 232, running from 552 to the column's edge at 784.
  const QRectF bubble(mainColumnLeft + ClaudeMain::columnWidth -
                          (std::min(promptSize.width(), 448.0) + 32),
                      44, std::min(promptSize.width(), 448.0) + 32, promptSize.height() + 24);
  QPainterPath shape;
  shape.addRoundedRect(bubble, 16, 16);
  p.fillPath(shape, ClaudeColors::bubble());
  ClaudeText::draw(p, bubble.topLeft() + QPointF(16, 12), prompt, promptFont, 448, 4,
                   ClaudeColors::title());
  double y = bubble.bottom() + 26;
  // The spark turns about its own centre.
  p.save();
  // The origin moves to the spark's centre before rotating, and the mark is drawn around zero;
  // rotating first would swing it around the corner of the area. A `spark` of 0.5 turns it by 90
  // degrees.
  p.translate(mainColumnLeft + 13, y + 13);
  p.rotate(180 * look.spark);
  ClaudeSparkMark::paint(p, QRectF(-13, -13, 26, 26));
  p.restore();
  y = mainReplyText(p, y + 26 + 12, look.replyChars) + 12;
  // The action row keeps its place while hidden.
  p.save();
  p.setOpacity(p.opacity() * look.tools);
  double x = mainColumnLeft;
  for (const std::string_view name : ClaudeReply::replyToolSymbols()) {
    ClaudeSymbol::draw(p, name, QRectF(x, y, 16, 16), 13, QFont::Normal, ClaudeColors::secondary());
    x += 16 + 14;
  }
  p.restore();
  // Built from a blank state, so live text and dictation do not reach the reply box. Its own size
  // sets its top, leaving 22 below it.
  const ClaudeComposer docked{AppScreenState{"", false, false, false}, true};
  docked.paint(p, QPointF(mainColumnLeft, ClaudeMain::height - 22 - docked.size().height()));
}

// A fully faded layer is skipped, sparing its text layout. The opacity multiplies the painter's
// own, and the restore keeps one layer's offset from reaching the next.
void mainLayer(QPainter& p, double opacity, double offset, const std::function<void()>& draw) {
  if (opacity <= 0)
    return;
  p.save();
  p.setOpacity(p.opacity() * opacity);
  p.translate(0, offset);
  draw();
  p.restore();
}

} // namespace

ClaudeMain::Look ClaudeMain::Look::still(const AppScreenState& state) {
  // `lit` and `send` keep their -1, so the composer takes both from the state.
  Look look;
  look.face = state.sent ? 1 : 0;
  return look;
}

// The timeline's callback holds `this`, so the object must stay at one address while the timeline
// can report.
ClaudeMain::ClaudeMain(Clock& clock, Executor& main, std::function<void()> onChange)
    : clock_(clock), onChange_(std::move(onChange)),
      timeline_(main, ClaudeReply::replyLength(),
                [this](ClaudeReplyTimeline::Change change) { onTimeline(change); }) {}

QString ClaudeMain::greeting() {
  return QStringLiteral("Good afternoon, Aroha");
}

// Sets face and fades without animating. The spark and icons are not touched here; they go back to
// 0 when the timeline reports `reset`.
void ClaudeMain::appear(const AppScreenState& state) {
  state_ = state;
  onScreen_ = true;
  face_.set(state.sent ? 1 : 0);
  lit_.set(ClaudeComposer{state, false}.isLit() ? 1 : 0);
  send_.set(mainShowsSend(state) ? 1 : 0);
  timeline_.start(state.sent);
}

void ClaudeMain::disappear() {
  onScreen_ = false;
  timeline_.cancel();
}

// Compares old and new answers rather than raw fields, so a running fade is not restarted by every
// update. Going from "" to "a" starts the send fade; "a" to "ab" leaves it alone.
void ClaudeMain::setState(const AppScreenState& state) {
  const AppScreenState before = std::exchange(state_, state);
  const TimePoint now = clock_.now();
  const bool still = ReduceMotion::isOn();
  const bool lit = ClaudeComposer{state, false}.isLit();
  if (lit != ClaudeComposer{before, false}.isLit())
    lit_.animate(lit ? 1 : 0, TimingCurve::easeOut(0.2), now, still);
  if (mainShowsSend(state) != mainShowsSend(before))
    send_.animate(mainShowsSend(state) ? 1 : 0, TimingCurve::easeOut(0.18), now, still);
  if (state.sent != before.sent) {
    face_.animate(state.sent ? 1 : 0, mainTurnCurve(0.5), now, still);
    // Off screen the timeline is left alone, as `appear` starts it from the current state.
    if (onScreen_)
      timeline_.start(state.sent);
  }
}

void ClaudeMain::onTimeline(ClaudeReplyTimeline::Change change) {
  const TimePoint now = clock_.now();
  const bool still = ReduceMotion::isOn();
  switch (change) {
  case ClaudeReplyTimeline::Change::reset:
    spark_.set(0);
    tools_.set(0);
    break;
  case ClaudeReplyTimeline::Change::sparkTurned:
    spark_.animate(1, mainTurnCurve(ClaudeReplyTimeline::turnSeconds), now, still);
    break;
  case ClaudeReplyTimeline::Change::toolsShown:
    tools_.animate(1, TimingCurve::easeOut(0.3), now, still);
    break;
  // Nothing to animate: `look()` reads the count from the timeline, so the notification below is
  // enough.
  case ClaudeReplyTimeline::Change::replyChars:
    break;
  }
  if (onChange_)
    onChange_();
}

ClaudeMain::Look ClaudeMain::look() const {
  // One time for all values, so the parts of a frame belong to the same moment.
  const TimePoint now = clock_.now();
  Look look;
  look.face = face_.value(now);
  look.spark = spark_.value(now);
  look.replyChars = timeline_.values().replyChars;
  look.tools = tools_.value(now);
  look.lit = lit_.value(now);
  look.send = send_.value(now);
  return look;
}

// Covers the animated values only. Typed characters arrive as timeline changes and ask for their
// own repaint through `onChange_`.
bool ClaudeMain::isMoving() const {
  const TimePoint now = clock_.now();
  for (const AnimatedValue* v : {&face_, &spark_, &tools_, &lit_, &send_})
    if (!v->isSettled(now))
      return true;
  return false;
}

void ClaudeMain::paint(QPainter& p, const QRectF& rect, const AppScreenState& state,
                       const Look& look) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(rect.topLeft());
  p.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
  // The faces move as they cross-fade. At a `face` of 0.25 the greeting has opacity 0.75 and sits
  // 3.5 higher, while the conversation has 0.25 and sits 10.5 below its final place.
  mainLayer(p, 1 - look.face, -14 * look.face, [&] { mainGreetingFace(p, state, look); });
  mainLayer(p, look.face, 14 * (1 - look.face), [&] { mainConversationFace(p, state, look); });
  QPen pen(ClaudeColors::icon(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  pen.setMiterLimit(10);
  // Drawn outside both layers, so the ghost neither fades nor moves with them.
  p.strokePath(ClaudeSparkMark::ghostPath(QRectF(width - 18 - 20, 16, 20, 20)), pen);
  p.restore();
}

} // namespace orv

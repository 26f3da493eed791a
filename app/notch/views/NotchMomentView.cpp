/*
 * Draws the moment card from the model's timestamps and the clock, so a frame depends on the time
 * now and not on counted ticks. A model change or a resize runs modelChanged, which places the
 * teach child, rebuilds the hit targets and starts the timer; tick then decides whether the timer
 * goes on and asks for a repaint. Painting and hover both take the card's current size from
 * openness(). The streak and not-you contents are painted here, while the teach content is a child
 * widget that is shown or hidden.
 */
#include "app/notch/views/NotchMomentView.h"

#include "app/dictation/take/NotchPillShape.h"
#include "app/dictation/take/views/NotchPainting.h"
#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/PanelAccessibility.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/notch/NotchMomentController.h"
#include "app/notch/NotchMomentMotion.h"
#include "app/notch/views/TeachVoiceContent.h"
#include "app/onboarding/flow/views/StickerIcon.h"
#include "platform/hotkeys/DesktopKeys.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <cmath>

namespace orv {
namespace {

// A modifier of the undo offer's chords as the user presses it: the dictation key never counts
// as one, so where it is one side's Ctrl or Alt the chord takes the other side's.
std::string chordModifier(const HotkeyNames& keys, const std::string& name,
                          const std::string& keySym) {
  // With the dictation key at "Control_R" and keySym "Control", the chord is shown with the name
  // of "Control_L"; a dictation key of another kind leaves the name as it is.
  const std::string fn = keys.fnKeySym();
  if (fn == keySym + "_L")
    return HotkeyNames::displayName(keySym + "_R");
  if (fn == keySym + "_R")
    return HotkeyNames::displayName(keySym + "_L");
  return name;
}

// "Ctrl+Alt+Z" and the like, for the undo offer's key `key`.
std::string undoChord(const std::string& key) {
  const HotkeyNames keys = HotkeyNames::current();
  return chordModifier(keys, keys.control(), "Control") + "+" +
         chordModifier(keys, keys.option(), "Alt") + "+" + key;
}

QString notYouCaption() {
  return QString::fromStdString(HotkeyNames::current().commandFn() +
                                " rewrote that. Show it how you write.");
}

} // namespace

NotchMomentView::NotchMomentView(NotchMomentController& controller, Clock& clock, Executor& main,
                                 std::function<std::optional<std::string>()> pasteboard)
    : controller_(controller), model_(controller.model()), clock_(clock),
      teach_(new TeachVoiceContent(controller, clock, main, std::move(pasteboard), this)),
      timer_(new QTimer(this)) {
  PanelAccessibility::install(); // before anything asks for this view's interface
  setAccessibleName("Orvindle moment");
  setMouseTracking(true);
  setAttribute(Qt::WA_TranslucentBackground);
  teach_->hide();
  timer_->setInterval(16);
  connect(timer_, &QTimer::timeout, this, [this] { tick(); });
  connection_ = model_.changed.connect([this] { modelChanged(); });
}

NotchMomentView::~NotchMomentView() {
  // The slot captures this view, so it must not stay connected once the view is gone.
  model_.changed.disconnect(connection_);
}

double NotchMomentView::openness() const {
  const double since = toSeconds(clock_.now() - model_.openChangedAt);
  // Progress counts towards the state the model is in now, so it is turned round while closing:
  // 0.3 of the way closed is an openness of 0.7. It is not clamped here; paintEvent does that for
  // its own use.
  const double p = NotchMomentMotion::openProgress(since, model_.isOpen, model_.reduceMotion);
  return model_.isOpen ? p : 1 - p;
}

double NotchMomentView::momentTime() const {
  // With reduced motion the contents are drawn at a fixed 2 seconds, so they hold one pose instead
  // of animating.
  return model_.reduceMotion ? 2 : toSeconds(clock_.now() - model_.startedAt);
}

QRectF NotchMomentView::cardRect() const {
  const NotchMoment::Size notch = model_.notch;
  const NotchMoment::Size card = model_.moment ? model_.moment->cardSize(notch) : notch;
  const double o = openness();
  // Goes from notch to card size in a straight line: a 200-wide notch and a 400-wide card at
  // openness 0.5 give 300. Without a moment both sizes are the notch's.
  const double w = notch.width + (card.width - notch.width) * o;
  const double h = notch.height + (card.height - notch.height) * o;
  return {width() / 2.0 - w / 2, 0, w, h};
}

// Uses the full card size and not the animated one, so texts and buttons keep their layout while
// the card grows around them. The top inset clears the notch by 6.
QRectF NotchMomentView::contentRect() const {
  const NotchMoment::Size notch = model_.notch;
  const NotchMoment::Size card = model_.moment ? model_.moment->cardSize(notch) : notch;
  return QRectF(width() / 2.0 - card.width / 2, 0, card.width, card.height)
      .adjusted(26, notch.height + 6, -26, -16);
}

void NotchMomentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The content rectangle is centred on this view's width, so the teach child and the targets have
  // to be placed again.
  modelChanged();
}

void NotchMomentView::modelChanged() {
  const bool teach = model_.moment && model_.moment->is(NotchMoment::Kind::teach);
  // teachWanted_ still holds the previous state here, so cardShown() runs once as the teach card
  // arrives and not on each later model change.
  if (teach && !teachWanted_)
    teach_->cardShown();
  teachWanted_ = teach;
  teach_->setGeometry(contentRect().toAlignedRect());
  teach_->modelChanged();
  layoutTargets();
  // Started before tick(), which may stop it again at once when nothing needs to move.
  if (model_.moment && !timer_->isActive())
    timer_->start();
  tick();
}

void NotchMomentView::tick() {
  // Reduced motion still needs frames for the opening or closing itself, so the timer is kept for
  // 1.5 seconds after the last such change. After that only a teach card that is reading keeps it
  // going. With full motion it runs as long as there is a moment.
  const bool springsDone = toSeconds(clock_.now() - model_.openChangedAt) > 1.5;
  const bool reading = model_.teachState.kind == NotchMomentModel::TeachState::Kind::reading;
  if (!model_.moment || (model_.reduceMotion && springsDone && !(teachWanted_ && reading)))
    timer_->stop();
  // The editor shows once the card has mostly opened, and goes as it starts closing.
  teach_->setVisible(teachWanted_ && model_.isOpen && openness() > 0.6);
  update();
  if (teach_->isVisible())
    teach_->update();
}

void NotchMomentView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = cardRect();
  const double o = NotchMomentMotion::clamp01(openness());
  NotchPillShape shape;
  shape.ear = 8;
  shape.cornerRadius = 10 + 12 * o;
  // A soft shadow: the card's shape drawn 8 lower and 4 narrower on each side, its opacity
  // following the openness up to 0.35.
  if (o > 0.01) {
    p.save();
    p.translate(0, 8);
    p.setOpacity(0.35 * o);
    p.fillPath(NotchPillShapePath::path(shape, card.adjusted(4, 4, -4, 0)), Qt::black);
    p.restore();
  }
  NotchPillShapePath::fill(p, shape, card);
  if (!model_.moment || o <= 0.01)
    return;
  // The clip is set before the scaling, so it matches the card's edge as drawn and not a shrunken
  // one.
  p.setClipRect(card);
  p.setOpacity(o);
  const QRectF content = contentRect();
  // Grows the content from 0.92 to full size about the top centre, where the card hangs.
  NotchPainting::scaleAbout(p, {content.center().x(), 0}, 0.92 + 0.08 * o, 0.92 + 0.08 * o);
  const double t = momentTime();
  if (model_.moment->is(NotchMoment::Kind::streak))
    paintStreak(p, content, model_.moment->days, t);
  else if (model_.moment->is(NotchMoment::Kind::notYou))
    paintNotYou(p, content, t);
}

void NotchMomentView::paintStreak(QPainter& p, const QRectF& r, int days, double t) {
  const auto m = NotchMomentMotion::streak(t);
  const QColor accent = Palette::accent.resolved(true);
  const QPointF c(r.left() + 26, r.center().y());
  // The ring draws itself from the top.
  if (m.ringTrim > 0) {
    p.save();
    // setOpacity replaces the value, so each part multiplies by the current one; otherwise it
    // would ignore the card's own fade.
    p.setOpacity(p.opacity() * m.ringOpacity);
    QPen pen(accent, 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16 is the
    // top and the negative span runs clockwise: a trim of 0.5 gives -2880, half the ring.
    p.drawArc(QRectF(c.x() - 23, c.y() - 23, 46, 46), 90 * 16,
              -static_cast<int>(std::lround(m.ringTrim * 360 * 16)));
    p.restore();
  }
  for (int i = 0; i < 8 && m.sparkOpacity > 0; ++i) {
    // Eight sparks, an eighth of a turn (45 degrees) apart, in alternating colours.
    const double a = i * 0.125 * 2 * M_PI;
    p.save();
    p.setOpacity(p.opacity() * m.sparkOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(i % 2 ? QColor(255, 149, 0) : accent);
    p.drawEllipse(
        QPointF(c.x() + std::cos(a) * m.sparkDistance, c.y() + std::sin(a) * m.sparkDistance), 2,
        2);
    p.restore();
  }
  p.save();
  p.setOpacity(p.opacity() * m.flameOpacity);
  NotchPainting::scaleAbout(p, c, m.flameScale, m.flameScale);
  StickerIcon::draw(p, Sticker::flame, "flame.fill", QRectF(c.x() - 15, c.y() - 15, 30, 30));
  p.restore();

  // The counter rolls up from yesterday's count into a 26-point window.
  const double x = c.x() + 26 + 12;
  const QRectF window(x, r.center().y() - 24, 40, 26);
  p.save();
  // Intersects with the card's clip instead of replacing it, so digits show neither outside the
  // window nor outside the card.
  p.setClipRect(window, Qt::IntersectClip);
  p.setFont(NotchPainting::font(22, QFont::Bold));
  const double base = p.opacity();
  // As roll goes from 0 to 1 the old count fades upwards and the new one rises from 18 below; at
  // 0.5 they sit 9 above and 9 below.
  p.setOpacity(base * (1 - m.roll));
  p.setPen(Qt::white);
  p.drawText(window.translated(0, -18 * m.roll), Qt::AlignLeft | Qt::AlignVCenter,
             QString::number(days < 2 ? 0 : days - 1));
  p.setOpacity(base * NotchMomentMotion::clamp01(m.roll));
  p.setPen(accent);
  p.drawText(window.translated(0, 18 * (1 - m.roll)), Qt::AlignLeft | Qt::AlignVCenter,
             QString::number(days));
  p.restore();
  const QString number = QString::number(days);
  p.setFont(NotchPainting::font(22, QFont::Bold));
  // Measured from the final number in the counter's own font, so the label beside it stays still
  // while the digits roll.
  const double numberWidth = p.fontMetrics().horizontalAdvance(number);
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  p.setPen(Qt::white);
  p.drawText(QRectF(x + numberWidth + 6, window.y(), 200, 26), Qt::AlignLeft | Qt::AlignVCenter,
             days == 1 ? "day in a row" : "days in a row");
  p.setFont(NotchPainting::font(11, QFont::Normal));
  p.setPen(NotchPainting::white(0.62));
  // Ends 12 short of the dots: seven of 8 and six gaps of 5 take 86 from the right edge, so the
  // sentence stops at 98.
  const QRectF sentence(x, window.bottom() + 3, r.right() - 7 * 8 - 6 * 5 - 12 - x, 16);
  const QString line = days >= 7 ? "A full week of talking it out. Keep it rolling."
                                 : "You have talked every day. Come back tomorrow.";
  p.drawText(sentence, Qt::AlignLeft,
             p.fontMetrics().elidedText(line, Qt::ElideRight, int(sentence.width())));

  // Seven week dots, the lit ones rightmost, today's last.
  const int filled = std::min(days, 7);
  for (int i = 0; i < 7; ++i) {
    const bool last = i == 6;
    const double pop = last ? m.todayDot : 1;
    // Three days light dots 4, 5 and 6, with dot 6 waiting for todayDotLit. Seven days or more
    // light the whole row.
    const bool lit = i >= 7 - filled && (!last || m.todayDotLit);
    // Centres are 13 apart, one dot and one gap, with the last dot's edge touching the right side
    // of the rectangle.
    const QPointF dc(r.right() - 4 - (6 - i) * 13.0, r.center().y());
    const double s = last ? 0.6 + 0.4 * pop : 1;
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? accent : NotchPainting::white(0.16));
    p.drawEllipse(dc, 4 * s, 4 * s);
  }
}

// Works from the right edge inwards, and the text gets what is left. Painting and layoutTargets()
// share this result, so presses land where the buttons are drawn.
NotchMomentView::NotYouLayout NotchMomentView::notYouLayout(const QRectF& r) {
  // The buttons first: the texts give way to them.
  const double cy = r.center().y();
  NotYouLayout l;
  const double teachWidth =
      QFontMetricsF(NotchPainting::font(14, QFont::DemiBold)).horizontalAdvance("Teach it") + 28;
  l.teachIt = QRectF(r.right() - teachWidth, cy - 13, teachWidth, 26);
  const double undoWidth =
      QFontMetricsF(NotchPainting::font(11, QFont::Normal)).horizontalAdvance("Undo") + 8;
  l.undo = QRectF(l.teachIt.left() - 12 - undoWidth, cy - 13, undoWidth, 26);
  l.text = QRectF(r.left() + 32, cy - 17, l.undo.left() - 12 - (r.left() + 32), 33);
  return l;
}

QString NotchMomentView::undoHelp() {
  // The key as the desktop has it bound: the portal's undo shortcut, whatever the user made of
  // it; sway's binding is the README's, with either Ctrl.
  const DesktopKeys::Snapshot keys = DesktopKeys::current();
  std::string chord;
  // A route without a chord leaves it empty, and the help text then drops the brackets.
  switch (keys.route) {
  case DesktopKeys::Route::x11:
    chord = undoChord("Z");
    break;
  case DesktopKeys::Route::portal:
    chord = keys.portal.trigger("undo");
    break;
  case DesktopKeys::Route::compositorBinding:
    chord = "Ctrl+Alt+Z";
    break;
  case DesktopKeys::Route::none:
    break;
  }
  return QString::fromStdString("Back to exactly what you said" +
                                (chord.empty() ? std::string() : " (" + chord + ")"));
}

QString NotchMomentView::teachItHelp() {
  // Only X11 hands the card its own keys from any window; a desktop's bindings never bind T.
  if (DesktopKeys::current().route != DesktopKeys::Route::x11)
    return "Paste or drop something you wrote (click Teach it)";
  return QString::fromStdString("Paste or drop something you wrote (" + undoChord("T") + ")");
}

void NotchMomentView::layoutTargets() {
  targets_.clear();
  // Only an open not-you card has controls of this view's own; a closing one takes no presses.
  if (!model_.moment || !model_.moment->is(NotchMoment::Kind::notYou) || !model_.isOpen)
    return;
  const QRectF r = contentRect();
  const NotYouLayout l = notYouLayout(r);
  // The help text is fetched when the targets are built, so a changed shortcut shows up with the
  // next model change or resize.
  targets_.push_back({l.undo, [this] { controller_.undoNotYou(); }, undoHelp(), "Undo"});
  targets_.push_back({l.teachIt, [this] { controller_.showTeach(); }, teachItHelp(), "Teach it"});
  // The row itself: what the card says, for a screen reader.
  targets_.push_back({QRectF(r.left(), l.text.top(), l.text.right() - r.left(), l.text.height()),
                      nullptr, notYouCaption(), "Not quite you?"});
}

void NotchMomentView::paintNotYou(QPainter& p, const QRectF& r, double t) {
  const auto m = NotchMomentMotion::notYou(t);
  const QColor accent = Palette::accent.resolved(true);
  const double cy = r.center().y();
  p.save();
  // The bars stand from 2 to 18 past the left edge, so 10 is their middle and the icon scales in
  // place.
  NotchPainting::scaleAbout(p, {r.left() + 10, cy}, m.iconScale, m.iconScale);
  p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap));
  const double bars[] = {5, 11, 16, 9, 5};
  for (int i = 0; i < 5; ++i) {
    const double bx = r.left() + 2 + i * 4;
    p.drawLine(QPointF(bx, cy - bars[i] / 2), QPointF(bx, cy + bars[i] / 2));
  }
  p.restore();
  const NotYouLayout l = notYouLayout(r);
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  NotchPainting::accentPill(p, l.teachIt, "Teach it", m.teachOpacity);
  p.setFont(NotchPainting::font(11, QFont::Normal));
  p.setPen(NotchPainting::white(0.8));
  p.drawText(l.undo, Qt::AlignCenter, "Undo");
  const double x = l.text.left();
  const double textWidth = l.text.width();
  p.setFont(NotchPainting::font(14, QFont::DemiBold));
  p.setPen(Qt::white);
  p.drawText(QRectF(x, cy - 17, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, "Not quite you?");
  p.setFont(NotchPainting::font(10, QFont::Normal));
  p.setPen(NotchPainting::white(0.62));
  p.drawText(QRectF(x, cy + 2, textWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(notYouCaption(), Qt::ElideRight, int(textWidth)));
}

void NotchMomentView::setHover(bool inside) {
  // Mouse moves arrive in a stream; the controller hears only of a change.
  if (inside == hover_)
    return;
  hover_ = inside;
  controller_.hoverChanged(inside);
}

void NotchMomentView::mouseMoveEvent(QMouseEvent* event) {
  // Tests the card at its animated size, so the transparent rest of the view does not count as
  // hovering.
  setHover(cardRect().contains(event->position()));
}

void NotchMomentView::leaveEvent(QEvent*) {
  setHover(false);
}

void NotchMomentView::mousePressEvent(QMouseEvent* event) {
  // The text row has no action and is passed over; it is a target only for its accessible name and
  // help.
  for (const auto& t : targets_)
    if (t.enabled && t.action && t.rect.contains(event->position())) {
      auto action = t.action; // the action may lay the targets out anew
      action();
      // Leaves the loop at once, since the action may have replaced the targets being walked.
      return;
    }
}

bool NotchMomentView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    for (const auto& t : targets_)
      if (t.action && !t.help.isEmpty() && t.rect.contains(help->pos())) {
        // Given the target's rectangle, Qt takes the tip down when the pointer leaves it.
        QToolTip::showText(help->globalPos(), t.help, this, t.rect.toAlignedRect());
        return true;
      }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

} // namespace orv

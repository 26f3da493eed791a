/*
 * Draws the pill, its hover expansion and its cards, and turns mouse presses into the actions of
 * what was drawn. Model and presence changes set targets on animated values and keep a 16 ms frame
 * timer going; painting reads those values at the current time. A second timer copies level, time
 * and transcript from the sources while a take records or is processed. A live paint rebuilds both
 * the click targets and the list of drawn outlines, so input and window region follow the picture.
 * After releaseModel() two stored pictures replace live painting, which then no longer reads the
 * model.
 */
#include "app/notch/views/NotchPillView.h"
#include "app/dictation/take/views/NotchPainting.h"

#include "app/dictation/take/DestinationBadge.h"
#include "app/dictation/take/views/DestinationBadgeView.h"
#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/dictation/take/views/NotchRoundButton.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/PanelAccessibility.h"
#include "app/dictation/take/views/PanelDrawing.h"
#include "app/notch/views/NotchPastedWing.h"
#include "app/notch/views/NotchWritingWings.h"
#include "app/onboarding/flow/views/PillProgressBarView.h"
#include "base/DurationText.h"
#include "platform/screens/ReduceMotion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

using Kind = NotchTakePhase::Kind;
using State = FloatingPanelState;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// Scales the painter about a point.
QRectF qt(const ScreenRect& r) {
  return {r.x, r.y, r.width, r.height};
}

// Text cut at its head to fit two lines of `width`: the end of a long transcript stays visible.
QString lastTwoLines(const QString& text, const QFont& font, double width) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  std::vector<int> starts;
  // Lays the text out at the given width just to learn where its lines start; nothing is drawn
  // here.
  for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
    l.setLineWidth(width);
    starts.push_back(l.textStart());
  }
  layout.endLayout();
  if (starts.size() <= 2)
    return text;
  // Keeps the last two lines, dropping one character to make room for the ellipsis: with line
  // starts 0, 40 and 80, the text is cut at 41.
  return QChar(0x2026) + text.mid(starts[starts.size() - 2] + 1).trimmed();
}

} // namespace

// Values taken once per paint pass, so that the pill and the cards are drawn for the same instant
// and the same phase.
struct NotchPillView::Paint {
  QPainter& p;
  TimePoint now;
  bool reduceMotion;
  NotchPillLayout layout;
  NotchTakePhase phase;
};

NotchPillView::NotchPillView(const NotchPillController::Content& content, PanelSources sources,
                             Clock& clock, Executor& main, QWidget* parent)
    : QWidget(parent), model_(content.model), presence_(content.presence), content_(content),
      sources_(std::move(sources)), clock_(clock), cards_(main, clock),
      lastState_(content.model.state), pollTimer_(new QTimer(this)), frameTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setMouseTracking(true);
  PanelAccessibility::install(); // before anything asks for this view's interface
  setAccessibleName("Orvindle dictation");
  // The width is set rather than animated, so a new view opens with its badge space already in
  // place.
  badge_.set(DestinationBadge::reservedWidth(model_.destination.get()));
  // A view rebuilt for a moved notch finds the pill already shown.
  presented_.set(presence_->isPresented() ? 1 : 0);
  lastPhase_ = phase();
  lastDrafting_ = model_.isDrafting;
  // The connection is kept because releaseModel() has to cut it while the view lives on.
  modelConnection_ = model_.changed.connect([this] { modelChanged(); });
  presenceConnection_ = presence_->changed.connect([this] { presenceChanged(); });
  // The reveal time is updated before the repaint is requested, so a card that has just become
  // visible starts its reveal from zero.
  cards_.changed.connect([this] {
    trackCardContent();
    update();
    if (!frameTimer_->isActive())
      frameTimer_->start();
  });
  pollTimer_->setInterval(33);
  connect(pollTimer_, &QTimer::timeout, this, [this] { poll(); });
  frameTimer_->setInterval(16);
  connect(frameTimer_, &QTimer::timeout, this, [this] { frame(); });
  const TimePoint now = clock_.now();
  // All clocks start now, so none of them is read unset. The modelChanged() calls that follow move
  // the progress, writing and pasted times forward.
  shownAt_ = progressSince_ = writingSince_ = pastedSince_ = now;
  setAccessibleDescription(accessibleStatus());
}

NotchPillView::~NotchPillView() {
  // A released view has already disconnected and must not reach for the model again.
  if (!released_)
    model_.changed.disconnect(modelConnection_);
  presence_->changed.disconnect(presenceConnection_);
}

// Computed afresh on each call, because the badge width is an animated value and the geometry
// changes from frame to frame while it moves.
NotchPillLayout NotchPillView::layout() const {
  return {content_.notchWidth, content_.notchHeight, badge_.value(clock_.now())};
}

// The done state counts as pasted just when no phase, such as a draft card or writing, has taken
// over the pill.
bool NotchPillView::isPastedMoment() const {
  return model_.state == State::done && phase().kind == Kind::none;
}

// The pill does not widen during a phase or once the take is done, even if the presence says it is
// expanded.
bool NotchPillView::isHoverExpanded() const {
  return presence_->isExpanded() && phase().kind == Kind::none && model_.state != State::done;
}

// The phase outranks the state: while writing, the answer is "Writing" whatever state the take is
// in. The state decides when none of the three phases tested first applies.
QString NotchPillView::accessibleStatus() const {
  const Kind kind = phase().kind;
  if (kind == Kind::writing)
    return "Writing";
  if (kind == Kind::style)
    return QString::fromStdString(model_.styleQuestion.get().value_or(""));
  if (kind == Kind::draft)
    return "Draft ready: " + QString::fromStdString(phase().draftText);
  switch (model_.state.get()) {
  case State::recording:
    // A known destination replaces the plain "Listening" with its own label.
    return model_.destination.get()
               ? QString::fromStdString(DestinationBadge::accessibilityLabel(*model_.destination))
               : "Listening";
  case State::processing:
    return QString::fromStdString(model_.pressNotice.get().value_or("Transcribing"));
  case State::done:
    return isPastedMoment() ? NotchPastedWing::accessibilityLabel : "";
  case State::cancelled:
    return "Cancelled";
  case State::noSpeech:
    return "Nothing heard";
  default:
    return "";
  }
}

void NotchPillView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Polling depends on the widget being visible, so it is brought up to date once the widget is
  // shown.
  updatePolling();
  frameTimer_->start();
  appear();
}

// Runs once, on the first show. Until then modelChanged() hands no card to cards_, so a card that
// is already due opens when the view is on screen.
void NotchPillView::appear() {
  if (appeared_)
    return;
  appeared_ = true;
  const NotchTakePhase now = phase();
  // Remembering the phase given to cards_ here keeps the next modelChanged() from handing over the
  // same card twice.
  lastCardPhase_ = now.isCard() ? std::optional(now) : std::nullopt;
  cards_.handle(lastCardPhase_, ReduceMotion::isOn());
  updateBadgeEntrance();
}

// Freezes the current look into two pictures so that the pill can still animate away without its
// model. The order matters: the pictures need the model, so they are painted before the connection
// is cut and released_ is set. A second call does nothing.
void NotchPillView::releaseModel() {
  if (released_)
    return;
  const auto picture = [this](auto paint) {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Paint d{p, clock_.now(), ReduceMotion::isOn(), layout(), phase()};
    (this->*paint)(d);
    return image;
  };
  // The pictures are taken at full size and opacity, because paintReleased() applies the
  // presentation itself. Otherwise it would count twice: a pill at 0.5 would be shown at opacity
  // 0.25.
  forcePresented_ = true;
  pillPicture_ = picture(&NotchPillView::paintPill);
  // Pill and cards are stored apart because the pill is scaled on its way out and the cards are
  // not.
  cardPicture_ = picture(&NotchPillView::paintCards);
  forcePresented_ = false;
  model_.changed.disconnect(modelConnection_);
  released_ = true;
  pollTimer_->stop();
  // Painting the pill picture may have added button targets, so they are cleared after it; from
  // here on a click finds nothing to act on.
  targets_.clear();
  update();
}

// Sets the presentation and hover targets. modelChanged() calls it too, so it must do no harm when
// nothing about the presence has changed.
void NotchPillView::presenceChanged() {
  const bool rm = ReduceMotion::isOn();
  const TimePoint now = clock_.now();
  const bool presented = presence_->isPresented();
  const TimingCurve curve = rm          ? TimingCurve::easeOut(0.15)
                            : presented ? TimingCurve::spring(0.32, 0.86)
                                        : TimingCurve::easeIn(0.18);
  // An animation starts just when its target differs; repeated signals would otherwise restart it
  // halfway.
  if (presented_.target() != (presented ? 1 : 0))
    presented_.animate(presented ? 1 : 0, curve, now);
  // released_ is tested first, so that isHoverExpanded() does not read a released model.
  const double hover = !released_ && isHoverExpanded() ? 1 : 0;
  if (hover_.target() != hover)
    hover_.animate(hover, rm ? TimingCurve::easeOut(0.15) : TimingCurve::spring(0.22, 0.84), now);
  if (!frameTimer_->isActive())
    frameTimer_->start();
  update();
}

// Brings the animations, start times, polling, cards and accessible text in line with the model.
// The signal does not say what changed, so each part compares the new value with the one it last
// saw.
void NotchPillView::modelChanged() {
  const bool rm = ReduceMotion::isOn();
  const TimePoint now = clock_.now();
  const NotchTakePhase current = phase();
  const double badge = DestinationBadge::reservedWidth(model_.destination.get());
  if (badge_.target() != badge)
    badge_.animate(badge, rm ? TimingCurve::easeOut(0.15) : TimingCurve::spring(0.32, 0.86), now);
  // The badge makes way for a phase and for the pasted confirmation alike.
  const bool away = current.kind != Kind::none || isPastedMoment();
  if (away_.target() != (away ? 1 : 0))
    away_.animate(away ? 1 : 0,
                  rm ? TimingCurve::easeOut(0.2) : TimingCurve::bezier(0.22, 1, 0.36, 1, 0.26),
                  now);
  const bool writing = current.kind == Kind::writing;
  if (writing_.target() != (writing ? 1 : 0)) {
    writing_.animate(writing ? 1 : 0, TimingCurve::easeOut(rm ? 0.2 : 0.18), now);
    // The start time is set on entry and left alone on exit, so the wings keep their rhythm while
    // they fade out.
    if (writing)
      writingSince_ = now;
  }
  if (model_.isDrafting != lastDrafting_ ||
      (model_.state == State::processing && lastState_ != State::processing))
    progressSince_ = now; // a new identity restarts the bar
  lastDrafting_ = model_.isDrafting;
  lastState_ = model_.state;
  updatePolling();
  const bool pasted = isPastedMoment();
  // Set on the change into the pasted moment; later model changes during it must not replay the
  // check mark.
  if (pasted && !wasPasted_)
    pastedSince_ = now;
  wasPasted_ = pasted;
  presenceChanged(); // the hover expansion also depends on the phase and state
  const std::optional<NotchTakePhase> cardPhase =
      current.isCard() ? std::optional(current) : std::nullopt;
  // Comparing with the last phase handed over lets new draft content reach cards_, while unrelated
  // model changes do not disturb an open card.
  if (appeared_ && cardPhase != lastCardPhase_) {
    lastCardPhase_ = cardPhase;
    cards_.handle(cardPhase, rm);
  }
  lastPhase_ = current;
  updateBadgeEntrance();
  setAccessibleDescription(accessibleStatus());
  update();
}

void NotchPillView::updatePolling() {
  // The recorder is read only while a take records or is written: an idle pill left on screen
  // does not wake the application thirty times a second.
  const bool live = model_.state == State::recording || model_.state == State::processing;
  // Needs a live take, a visible widget and an unreleased model; if one of them is missing, a
  // running timer is stopped.
  if (live && isVisible() && !released_) {
    if (!pollTimer_->isActive())
      pollTimer_->start();
  } else if (pollTimer_->isActive()) {
    pollTimer_->stop();
    poll(); // the meter falls back to rest
  }
}

// Copies the sources into the fields that painting reads. Outside recording the level drops to
// zero, but the time keeps its last value.
void NotchPillView::poll() {
  if (model_.state != State::recording) {
    if (displayedLevel_ != 0 || std::isnan(displayedLevel_))
      displayedLevel_ = 0;
  } else {
    // A source that was not supplied reads as zero.
    displayedLevel_ = sources_.audioLevel ? sources_.audioLevel() : 0;
    displayedTime_ = sources_.recordingTime ? sources_.recordingTime() : 0;
  }
  // Read in any state, so text that arrives while the take is processed still shows in the hover
  // expansion.
  if (sources_.liveTranscript)
    liveTranscript_ = sources_.liveTranscript();
}

// True while one of the pill's six values or the cards are still moving; frame() uses it to decide
// whether the timer may stop.
bool NotchPillView::animating(TimePoint now) const {
  for (const AnimatedValue* v : {&presented_, &hover_, &badge_, &away_, &writing_, &badgeIn_})
    if (!v->isSettled(now))
      return true;
  return cards_.isAnimating(now);
}

void NotchPillView::frame() {
  const TimePoint now = clock_.now();
  // A released view has no live parts, so its timer runs just until the last animation settles.
  if (released_) {
    update();
    if (!animating(now))
      frameTimer_->stop();
    return;
  }
  // The bars advance once per frame, while poll() refreshes the level about every second frame (33
  // ms against 16 ms).
  levels_.tick(displayedLevel_, NotchPainting::meter.barCount);
  const State s = model_.state;
  // Live parts: the level meter, the processing bar, the wings, the card reveals and countdown.
  const bool live = s == State::recording || s == State::processing || s == State::noSpeech ||
                    phase().kind != Kind::none || cards_.shownCard().has_value() ||
                    toSeconds(now - pastedSince_) < 0.5;
  // The repaint is requested before the stop test, so the settled end values still get painted
  // after the timer stops.
  update();
  // The half second counted after pastedSince_ outlasts the pasted wing, whose longest curve takes
  // 0.22 s.
  if (!live && !animating(now))
    frameTimer_->stop();
}

// Jumps to the picture that all running animations lead to, without waiting for them.
void NotchPillView::settle() {
  for (AnimatedValue* v : {&presented_, &hover_, &badge_, &away_, &writing_, &badgeIn_})
    v->set(v->target());
  cards_.settle();
  // Ten seconds back is long past the pill's own entrance curves, so what is timed from these
  // moments is painted as finished.
  const TimePoint past = clock_.now() - seconds(10);
  styleState_.shownAt = draftState_.shownAt = pastedSince_ = shownAt_ = past;
  styleState_.highlightX.set(styleState_.highlightX.target());
  styleState_.highlightFade.set(1);
  // Sixty ticks stand for about one second of frames (60 × 16 ms), which brings the bars towards
  // the current level.
  for (int i = 0; i < 60; ++i)
    levels_.tick(displayedLevel_, NotchPainting::meter.barCount);
  update();
}

// Stores the painter's transform of the moment, so it must be called before the restore() that
// undoes the scale the shape was filled under.
void NotchPillView::addDrawn(const QPainter& p, const NotchPillShape& shape, const QRectF& rect) {
  drawing_.push_back({shape.ear, shape.cornerRadius, p.transform(), rect});
}

// The half unit added on each side is applied before the transform, leaving some room for soft
// edges when the outline is rounded to whole pixels.
QRegion NotchPillView::DrawnPart::region() const {
  // The outline itself, so that a window cut to it keeps the ears and rounded corners.
  const QPolygonF outline =
      transform.map(NotchPillShapePath::path({ear, radius}, rect.adjusted(-0.5, -0.5, 0.5, 0.5)))
          .toFillPolygon();
  return QRegion(outline.toPolygon());
}

void NotchPillView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Targets belong to one picture: they are dropped here and collected again as the parts are
  // painted.
  targets_.clear();
  if (released_) {
    // Leaves before the outlines are compared, so the drawn region stays as the last live paint
    // reported it.
    paintReleased(p);
    return;
  }
  drawing_.clear();
  Paint d{p, clock_.now(), ReduceMotion::isOn(), layout(), phase()};
  paintPill(d);
  paintCards(d);
  if (drawing_ != drawnParts_) {
    // Only when a part moved: turning outlines into a region is the costly step of a frame.
    drawnParts_ = drawing_;
    QRegion area;
    // Overlapping parts merge, as the region is a union.
    for (const DrawnPart& part : drawnParts_)
      area += part.region();
    drawnArea_ = area;
    if (onDrawnAreaChanged)
      onDrawnAreaChanged(drawnArea_);
  }
}

void NotchPillView::paintReleased(QPainter& p) {
  // The kept picture under the presentation scale and opacity; the cards only fade.
  const TimePoint now = clock_.now();
  const NotchPillLayout l = layout();
  const double pres = presented_.value(now);
  // The scale used when the pill is hidden. The drawn scale runs from it to 1: if hidden.x were
  // 0.6, a presentation of 0.5 would give 0.8.
  const auto hidden = l.presentationScale(false, false);
  const bool rm = ReduceMotion::isOn();
  const ScreenRect stack = l.stackRect();
  p.save();
  p.setOpacity(clamp01(pres));
  if (!rm)
    NotchPainting::scaleAbout(
        p, QPointF(stack.x + l.presentationAnchorX() * (stack.width + l.pillTrailingPadding()), 0),
        hidden.x + (1 - hidden.x) * pres, hidden.y + (1 - hidden.y) * pres);
  p.drawImage(0, 0, pillPicture_);
  p.restore();
  // restore() has removed the scale and opacity, so the opacity is set again for the cards.
  p.setOpacity(clamp01(pres));
  p.drawImage(0, 0, cardPicture_);
}

// Paints from back to front: hover backdrop, badge backing, body, expanded text, status row,
// writing wings. The order is what lets the body cover the backing that slides beneath it.
void NotchPillView::paintPill(Paint& d) {
  QPainter& p = d.p;
  const NotchPillLayout& l = d.layout;
  const double pres = forcePresented_ ? 1 : presented_.value(d.now);
  const auto hidden = l.presentationScale(false, false);
  const double sx = d.reduceMotion ? 1 : hidden.x + (1 - hidden.x) * pres;
  const double sy = d.reduceMotion ? 1 : hidden.y + (1 - hidden.y) * pres;
  const ScreenRect stack = l.stackRect();
  const double padded = stack.width + l.pillTrailingPadding();
  p.save();
  NotchPainting::scaleAbout(p, QPointF(stack.x + l.presentationAnchorX() * padded, 0), sx, sy);
  // The opacity is clamped but the scale is not, so a spring that passes its target shows in the
  // size without giving an invalid opacity.
  p.setOpacity(clamp01(pres));
  // A fully hidden pill also skips the status row, so its button leaves no click target behind.
  if (p.opacity() <= 0) {
    p.restore();
    return;
  }

  // The hover backdrop, collapsed onto the pill.
  const double hover = hover_.value(d.now);
  // Below this threshold the backdrop would be invisible, and leaving it out keeps it from
  // widening the drawn region.
  if (hover > 0.001) {
    const auto closed = l.hoverBackdropScale(false, false);
    p.save();
    if (!d.reduceMotion)
      NotchPainting::scaleAbout(p, QPointF(stack.x + stack.width / 2, 0),
                                closed.x + (1 - closed.x) * hover,
                                closed.y + (1 - closed.y) * hover);
    p.setOpacity(p.opacity() * clamp01(hover));
    NotchPillShapePath::fill(p, {8, 20}, qt(stack));
    // Recorded with the same ear, radius and rectangle as the fill, so that the window is cut to
    // what was painted.
    addDrawn(p, {8, 20}, qt(stack));
    p.restore();
  }
  // The badge backing slides under the body and fades during a card, writing or pasted.
  const double away = away_.value(d.now);
  // Once away reaches 1 the backing is neither filled nor recorded. At away 0.25 with a badge
  // width of 60, it is passed a shift of 15 and painted at 0.75 opacity.
  if (l.badgeWidth > 0 && away < 1) {
    p.save();
    p.setOpacity(p.opacity() * clamp01(1 - away));
    const QRectF backing = qt(l.badgeBackingRect(l.badgeWidth * away));
    NotchPillShapePath::fill(p, {8, 10}, backing);
    addDrawn(p, {8, 10}, backing);
    p.restore();
  }
  NotchPillShapePath::fill(p, {8, 10}, qt(l.bodyRect()));
  addDrawn(p, {8, 10}, qt(l.bodyRect()));

  if (hover > 0.001)
    paintExpanded(d, qt(stack));
  paintStatusRow(d);
  const double writing = writing_.value(d.now);
  // Still painted while the value falls back to zero, so the wings fade out after the writing
  // phase has ended.
  if (writing > 0.001) {
    p.save();
    p.setOpacity(p.opacity() * clamp01(writing));
    NotchWritingWings{l.notchWidth, d.reduceMotion, std::nullopt, writingSince_}.paint(
        p, qt(l.bodyRect()), d.now);
    p.restore();
  }
  p.restore();
}

// Paints the transcript and the status line of the widened pill. It runs inside paintPill()'s
// transform, so its own scale and opacity multiply those of the presentation.
void NotchPillView::paintExpanded(Paint& d, const QRectF& stack) {
  QPainter& p = d.p;
  const double hover = clamp01(hover_.value(d.now));
  p.save();
  p.setOpacity(p.opacity() * hover);
  if (!d.reduceMotion) {
    // Grows from 96 % to full size: at a hover of 0.5 the scale is 0.98.
    const double s = 0.96 + 0.04 * hover;
    NotchPainting::scaleAbout(p, QPointF(stack.center().x(), 0), s, s);
  }
  const double h = d.layout.height;
  // The top inset clears the notch height plus 6 points; the other insets keep the text off the
  // rounded edge.
  const QRectF box = stack.adjusted(24, h + 6, -24, -12);
  const std::string& final = model_.finalTranscript.get();
  // The final transcript wins as soon as it has text; until then the polled one is shown.
  const std::string& text = !final.empty() ? final : liveTranscript_;
  const bool processing = model_.state == State::processing;
  const QFont font = Palette::font(13, QFont::Normal);
  p.setFont(font);
  if (!text.empty()) {
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               lastTwoLines(QString::fromStdString(text), font, box.width()));
  } else {
    p.setPen(NotchPainting::white(0.55));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop,
               processing ? "Finishing your transcript…" : "Start talking…");
  }
  const QFont status = Palette::font(11, QFont::DemiBold);
  const double lineHeight = QFontMetricsF(status).height();
  // The status line sits at the bottom of the same box, with its label on the left and the
  // recording time on the right.
  const QRectF row(box.left(), box.bottom() - lineHeight, box.width(), lineHeight);
  p.setFont(status);
  p.setPen(Palette::accent.dark);
  p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, processing ? "Transcribing" : "Listening");
  if (model_.state == State::recording) {
    QFont time = Palette::font(11, QFont::Medium);
    time.setStyleHint(QFont::Monospace);
    p.setFont(time);
    p.setPen(NotchPainting::white(0.55));
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(formatDuration(displayedTime_)));
  }
  p.restore();
}

void NotchPillView::paintStatusRow(Paint& d) {
  QPainter& p = d.p;
  const NotchPillLayout& l = d.layout;
  const QRectF row = qt(l.statusRowRect());
  const double hover = hover_.value(d.now), away = away_.value(d.now);
  // Hover pulls the group up to 24 points left, and away pushes it right by the badge's width:
  // with a width of 60 and away at 0.5, it moves 30 points right.
  const double offset = -24 * hover + l.badgeWidth * away;
  p.save();
  // Fades against the wings: at a writing value of 0.25 the row has 0.75 of its opacity and the
  // wings have 0.25.
  p.setOpacity(p.opacity() * clamp01(1 - writing_.value(d.now)));
  paintLeading(d, QRectF(row.left() + 22 + offset, row.top(), l.badgeWidth + 50, row.height()));
  p.restore();

  const State s = model_.state;
  std::optional<NotchRoundButton> button;
  QString name;
  // A quick recording gets no cancel button.
  if (s == State::recording && model_.mode != FloatingPanelMode::quick) {
    button = NotchRoundButton{"xmark", "Cancel", content_.onCancel};
    name = "Cancel dictation";
  } else if (s == State::cancelled) {
    button = NotchRoundButton{"arrow.uturn.backward", "Undo", content_.onUndo};
    name = "Undo cancel";
  }
  // With no phase the button is fully shown, even while away is still returning to zero; during a
  // phase it fades as away rises.
  const double shown = d.phase.kind == Kind::none ? 1 : clamp01(1 - away);
  if (!button || shown <= 0.01)
    return;
  // The button stays where it is while the hover backdrop widens around it: pointing at it
  // widens the pill, and a button that moved away from the pointer would miss the click.
  const QPointF centre(row.right() - 20 - NotchRoundButton::size / 2, row.center().y());
  const QRectF circle(centre.x() - 11, centre.y() - 11, 22, 22);
  // The pointer is in widget coordinates and the circle in the painter's, so the circle is mapped
  // through the current scale before the test.
  button->isHovering = p.transform().mapRect(circle).contains(pointer_);
  p.save();
  p.setOpacity(p.opacity() * shown);
  std::vector<PanelHitTarget> buttonTargets;
  button->paint(p, centre, d.reduceMotion, buttonTargets, name);
  // A button at half opacity or less, or on a pill that is leaving, is drawn but takes no clicks.
  if (shown > 0.5 && presence_->isPresented())
    targets_.insert(targets_.end(), buttonTargets.begin(), buttonTargets.end());
  p.restore();
}

// Paints the badge, where there is one, and then the piece that belongs to the state: meter,
// progress bar, pasted wing or "Cancelled".
void NotchPillView::paintLeading(Paint& d, const QRectF& group) {
  QPainter& p = d.p;
  const State s = model_.state;
  double x = group.left();
  const double cy = group.center().y();
  const bool withBadge =
      model_.destination.get().has_value() && (s == State::recording || s == State::processing);
  if (withBadge) {
    const double in = badgeIn_.value(d.now);
    p.save();
    p.setOpacity(p.opacity() * clamp01(in));
    // Long names are held to 60 points.
    const double w = std::min(60.0, DestinationBadgeView::idealWidth(
                                        *model_.destination, DestinationBadge::Style::notch));
    const QRectF box(x, cy - 8, w, 16);
    // The badge grows from 90 % about its right edge, so that edge stays put beside the meter.
    NotchPainting::scaleAbout(p, QPointF(box.right(), cy), 0.9 + 0.1 * in, 0.9 + 0.1 * in);
    DestinationBadgeView::paintBadge(p, box, *model_.destination, DestinationBadge::Style::notch,
                                     true);
    p.restore();
    // Advances by the full slot and gap, not by the badge's own width: a 40 point badge still puts
    // the meter 68 points further on, so the meter's place does not depend on the name.
    x += 60 + 8;
  }
  const double since = toSeconds(d.now - shownAt_);
  // There is one gap fewer than there are bars.
  const double meterWidth = NotchPainting::meter.barCount * NotchPainting::meter.barWidth +
                            (NotchPainting::meter.barCount - 1) * NotchPainting::meter.barSpacing;
  switch (s) {
  case State::recording:
    PanelDrawing::drawBars(p, QRectF(x, group.top(), meterWidth, group.height()), levels_,
                           NotchPainting::meter, Palette::accent.dark, since);
    break;
  case State::processing:
    PillProgressBarView::paint(p, QRectF(x, group.top(), 38, group.height()),
                               toSeconds(d.now - progressSince_), 3, NotchPainting::white(0.18));
    // The notice starts 46 points in, which is the 38 point bar plus a gap of 8.
    if (const auto notice = model_.pressNotice.get()) {
      p.setFont(Palette::font(9, QFont::DemiBold));
      p.setPen(Palette::textSecondary.dark);
      p.drawText(QRectF(x + 46, group.top(), 180, group.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromStdString(*notice));
    }
    break;
  case State::done:
    // The confirmation waits until a closing card has gone, so the two are not drawn together.
    if (isPastedMoment() && !cards_.shownCard()) {
      const QString label = QString::fromStdString(model_.pastedLabel.get().value_or("Pasted"));
      NotchPastedWing{d.reduceMotion, label, false}.paint(
          p, QRectF(x, group.top(), 200, group.height()), toSeconds(d.now - pastedSince_));
    }
    break;
  case State::cancelled:
    p.setFont(Palette::font(9, QFont::DemiBold));
    p.setPen(Palette::textSecondary.dark);
    p.drawText(QRectF(x, group.top(), 120, group.height()), Qt::AlignLeft | Qt::AlignVCenter,
               "Cancelled");
    break;
  case State::noSpeech: {
    // Untouched levels shared by all views; the view's own levels_ may still be falling from the
    // last speech.
    static const MiniWaveformLevels silent;
    PanelDrawing::drawBars(p, QRectF(x, group.top(), meterWidth, group.height()), silent,
                           NotchPainting::meter, NotchPainting::white(0.4), since);
    break;
  }
  default:
    break;
  }
}

// Notes when a card's content comes into view or changes kind, and restarts that card's reveal
// clock at that moment.
void NotchPillView::trackCardContent() {
  const auto& shown = cards_.shownCard();
  const bool visible = shown && cards_.cardContentVisible();
  if (visible && (!contentVisible_ || contentKind_ != shown->kind)) {
    // A card built anew reveals itself again; new content in place does not.
    (shown->kind == Kind::style ? styleState_.shownAt : draftState_.shownAt) = clock_.now();
    if (shown->kind == Kind::style)
      styleState_.slot = -1;
  }
  // Becoming invisible resets this flag, so the same kind of card counts as new when it returns.
  contentVisible_ = visible;
  if (shown)
    contentKind_ = shown->kind;
}

void NotchPillView::updateBadgeEntrance() {
  // The same condition under which paintLeading() draws the badge; the two must agree, or the
  // entrance would run while no badge is visible.
  const bool drawn = model_.destination.get().has_value() &&
                     (model_.state == State::recording || model_.state == State::processing);
  // Testing the target rather than the value keeps an entrance already under way from starting
  // again.
  if (drawn && badgeIn_.target() == 0)
    badgeIn_.animate(1, TimingCurve::easeOut(0.18), clock_.now(), ReduceMotion::isOn());
  else if (!drawn && badgeIn_.target() == 1)
    badgeIn_.set(0); // removed: a badge added again plays its entrance again
}

// Paints the card that cards_ currently shows, which may still be closing after the model has left
// its phase.
void NotchPillView::paintCards(Paint& d) {
  const auto& shown = cards_.shownCard();
  if (!shown)
    return;
  QPainter& p = d.p;
  const NotchPillLayout& l = d.layout;
  const double h = NotchPillLayout::cardHeight(shown->kind);
  const QRectF card = qt(l.cardRect(h));
  const double open = cards_.openAmount(d.now);
  p.save();
  // The card fades with the pill's presentation but does not take its scale.
  p.setOpacity(forcePresented_ ? 1 : clamp01(presented_.value(d.now)));
  p.save();
  if (d.reduceMotion) {
    p.setOpacity(p.opacity() * clamp01(open));
  } else {
    // The backdrop unfolds from its top centre, from the closed scale at an open amount of 0 to
    // full size at 1.
    const auto closed = l.cardBackdropScale(h, false, false);
    NotchPainting::scaleAbout(p, QPointF(card.center().x(), card.top()),
                              closed.x + (1 - closed.x) * open, closed.y + (1 - closed.y) * open);
  }
  NotchPillShapePath::fill(p, {8, 20}, card);
  addDrawn(p, {8, 20}, card);
  // Drops the unfolding scale before the content is painted, so the content appears at full size
  // and just fades.
  p.restore();

  const bool visible = cards_.cardContentVisible();
  const double opacity = cards_.contentOpacity(d.now);
  if (opacity > 0.001) {
    const QRectF box = qt(l.cardContentRect(h));
    // Keeps the content within rounded corners of the same radius as the backdrop.
    p.setClipPath(NotchPillShapePath::path({0, 20}, box), Qt::IntersectClip);
    p.setOpacity(p.opacity() * clamp01(opacity));
    std::vector<PanelHitTarget> cardTargets;
    if (shown->kind == Kind::style) {
      NotchStyleCard{model_, l.height, d.reduceMotion, content_.onChooseStyle, content_.onKeepRaw,
                     false}
          .paint(p, box, styleState_, d.now, cardTargets);
    } else {
      NotchDraftCard{model_,         shown->draftText,   l.height,
                     d.reduceMotion, content_.onKeepRaw, content_.onUseThis,
                     false,          std::nullopt}
          .paint(p, box, draftState_, d.now, clock_.wallNow(), measure_, cardTargets);
    }
    // The targets are handed over once the content is meant to be visible and is more than half
    // opaque, so a closing card cannot be clicked.
    if (visible && opacity > 0.5)
      targets_.insert(targets_.end(), cardTargets.begin(), cardTargets.end());
  }
  p.restore();
}

void NotchPillView::mousePressEvent(QMouseEvent* event) {
  // Goes through the targets in paint order, the button before the cards, and the first enabled
  // match takes the press.
  for (const auto& t : targets_)
    if (t.enabled && t.rect.contains(event->position()) && t.action) {
      event->accept();
      t.action();
      return;
    }
  // An ignored press passes on to the parent widget.
  event->ignore();
}

void NotchPillView::mouseMoveEvent(QMouseEvent* event) {
  // Hovering is worked out during painting, so a move just stores the position and asks for a
  // repaint.
  pointer_ = event->position();
  update();
}

void NotchPillView::leaveEvent(QEvent* event) {
  // A point outside the widget, so that no button still counts as hovered.
  pointer_ = {-1, -1};
  update();
  QWidget::leaveEvent(event);
}

} // namespace orv

/*
 * Paints one take as a pill or an opened card and turns pointer input into hover changes and
 * control actions. Model changes set new animation targets, a 33 ms timer feeds level, time and
 * transcript into the view state, and a 16 ms timer advances the meters and asks for a repaint.
 * Each paint reads the animated values at the current clock time and rebuilds the list of hit
 * targets, which presses and tooltips then search. The geometry methods are shared by painting,
 * hovering and the reported drawn area, so these follow the same moving shape.
 */
#include "app/dictation/take/views/FloatingRecordingPanelView.h"

#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/take/PanelGeometry.h"
#include "app/dictation/take/PanelTexts.h"
#include "app/dictation/take/views/AppIconBadge.h"
#include "app/dictation/take/views/DestinationBadgeView.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/PanelAccessibility.h"
#include "app/dictation/take/views/PanelDrawing.h"
#include "app/dictation/take/views/PanelTakeSections.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "platform/screens/ReduceMotion.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

namespace orv {
namespace {

const TimingCurve expandSpring = TimingCurve::spring(0.22, 0.84);
const TimingCurve stateSpring = TimingCurve::spring(0.34, 1.0);
const TimingCurve glowSpring = TimingCurve::spring(0.5, 0.65);

// Multiplies the colour's own alpha instead of replacing it, so an already translucent palette
// colour stays proportionally translucent. The clamp matters for callers that pass more than 1:
// the entrance glow starts at 0.35 * 3 = 1.05.
QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(float(std::clamp(c.alphaF() * alpha, 0.0, 1.0)));
  return c;
}

QPainterPath rounded(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// A soft shadow or glow: rings of falling opacity around the shape.
void softFill(QPainter& p, const QRectF& r, double radius, const QColor& colour, double blur,
              QPointF offset) {
  constexpr int steps = 3;
  // Goes from the largest ring to the smallest, so the overlap builds up towards the shape. With a
  // blur of 12 the rings reach out 12, 8 and 4, each at a quarter of the colour's alpha. The
  // middle is filled too, so callers that want only a halo must paint their surface afterwards.
  for (int i = steps; i >= 1; --i) {
    const double grow = blur * i / steps;
    p.fillPath(rounded(r.translated(offset).adjusted(-grow, -grow, grow, grow), radius + grow),
               withAlpha(colour, 1.0 / (steps + 1)));
  }
}

// States without a case of their own get the failure symbol, matching the default branch in
// paintResultRow that writes the failure word.
const char* resultSymbol(FloatingPanelState state) {
  switch (state) {
  case FloatingPanelState::reviewing:
    return "checkmark";
  case FloatingPanelState::done:
    return "checkmark.circle.fill";
  case FloatingPanelState::cancelled:
    return "arrow.uturn.backward";
  default:
    return "exclamationmark.circle.fill";
  }
}

} // namespace

FloatingRecordingPanelView::FloatingRecordingPanelView(FloatingPanelViewModel& model,
                                                       PanelCallbacks callbacks,
                                                       PanelSources sources, Clock& clock,
                                                       Executor& main, QWidget* parent)
    : QWidget(parent), model_(model), callbacks_(std::move(callbacks)),
      sources_(std::move(sources)), clock_(clock),
      viewState_(std::make_unique<RecordingPanelViewState>(model, clock, main)),
      lastState_(model.state),
      badge_(new DestinationBadgeView(DestinationBadge::Style::pill, clock, this)),
      frameTimer_(new QTimer(this)), pollTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Without tracking, Qt sends move events only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  // Installed before anything asks for this view's interface, which Qt then keeps.
  PanelAccessibility::install();
  setAccessibleName("Orvindle dictation");
  badge_->hide();
  // Lets moves and presses over the badge reach this view, so the badge still counts as part of
  // the pill for hovering and dragging.
  badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Both view state callbacks go through callbacks_ at call time, and an owner may leave either of
  // them empty.
  viewState_->onExpandAction = [this](const MeetingAction& a) {
    if (callbacks_.onExpandAction)
      callbacks_.onExpandAction(a);
  };
  viewState_->onExpansionChanged = [this](bool expanded) {
    if (callbacks_.onExpansionChanged)
      callbacks_.onExpansionChanged(expanded);
  };
  // The size is set, not animated, so the first pillRect is already right for the model's mode and
  // state. layoutBadge at the end of the constructor relies on it.
  const PillSize size = PanelGeometry::pillSize(model_);
  pillWidth_.set(size.width);
  pillHeight_.set(size.height);
  pillRadius_.set(size.cornerRadius);
  wasExpanded_ = model_.isExpanded;
  // The connection captures this, so the destructor has to disconnect it; the model is held by
  // reference and must outlive the view.
  modelConnection_ = model_.changed.connect([this] { modelChanged(); });
  frameTimer_->setInterval(16);
  connect(frameTimer_, &QTimer::timeout, this, [this] { frame(); });
  pollTimer_->setInterval(33);
  connect(pollTimer_, &QTimer::timeout, this, [this] { poll(); });
  layoutBadge();
}

FloatingRecordingPanelView::~FloatingRecordingPanelView() {
  model_.changed.disconnect(modelConnection_);
}

// The pill is centred horizontally and stands on the bottom edge, so it grows upwards and equally
// to both sides. In a view 600 wide, a pill 100 wide starts at x = 250. The entrance scale is not
// included; paintEvent applies that on the painter.
QRectF FloatingRecordingPanelView::pillRect() const {
  const TimePoint now = clock_.now();
  const double w = pillWidth_.value(now), h = pillHeight_.value(now);
  return {(width() - w) / 2, height() - h, w, h};
}

// An empty rectangle means there is no badge; painting, hovering, the drawn area and the fade all
// test for that. Otherwise its right edge stays 6 points left of the pill, and it is centred on
// the pill's height, 19 above and 19 below.
QRectF FloatingRecordingPanelView::followUpBadgeRect() const {
  if (model_.isExpanded || model_.mode != FloatingPanelMode::standard || !model_.hasActionContent())
    return {};
  const QRectF pill = pillRect();
  const double w = PanelGeometry::followUpBadgeWidth(model_.pendingActions->size());
  return {pill.left() - 6 - w, pill.center().y() - 19, w, 38};
}

// Exists only while a collapsed standard panel is recording; otherwise it is empty, with the same
// meaning as for the follow-up badge. It follows the pill's right edge as the width animates.
QRectF FloatingRecordingPanelView::cancelButtonRect() const {
  if (model_.isExpanded || model_.mode != FloatingPanelMode::standard ||
      model_.state != FloatingPanelState::recording)
    return {};
  const QRectF pill = pillRect();
  return {pill.right() + 6, pill.center().y() - 12, 24, 24};
}

// Joins the bare shapes without their shadows or glow. The winding fill keeps an area covered by
// more than one outline inside the region.
QRegion FloatingRecordingPanelView::drawnArea() const {
  const TimePoint now = clock_.now();
  QPainterPath shape = rounded(pillRect(), pillRadius_.value(now));
  if (const QRectF badge = followUpBadgeRect(); !badge.isEmpty())
    shape.addPath(rounded(badge, 12));
  if (const QRectF cancel = cancelButtonRect(); !cancel.isEmpty())
    shape.addEllipse(cancel);
  return QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill);
}

// May run before the view was ever shown. In that case it performs the entrance itself, and a
// later showEvent does not repeat it.
void FloatingRecordingPanelView::settle() {
  if (!appeared_)
    appear();
  for (AnimatedValue* v :
       {&pillWidth_, &pillHeight_, &pillRadius_, &pillScale_, &pillOpacity_, &bloomOpacity_,
        &bloomScale_, &glowOpacity_, &doneScale_, &badgeAppearance_, &cancelAppearance_})
    v->set(v->target());
  // Effects that run on elapsed time then look as they do 10 seconds in: the spinner has made ten
  // whole turns and the warming dot is at its middle opacity, 0.675.
  shownAt_ = clock_.now() - seconds(10);
  layoutBadge();
  badge_->settle();
  update();
}

void FloatingRecordingPanelView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!appeared_)
    appear();
  frameTimer_->start();
  pollTimer_->start();
}

// Runs once per view, from the first show or from settle. With reduced motion the pill is simply
// there, and bloom and glow keep their initial opacity of 0, so neither is drawn.
void FloatingRecordingPanelView::appear() {
  appeared_ = true;
  const TimePoint now = clock_.now();
  shownAt_ = now;
  shimmerStart_ = now;
  const bool still = ReduceMotion::isOn();
  if (still) {
    pillScale_.set(1);
    pillOpacity_.set(1);
  } else {
    pillScale_.animate(1, TimingCurve::easeOut(0.15), now);
    pillOpacity_.animate(1, TimingCurve::easeOut(0.15), now);
    // Bloom and glow are first set to their visible start and then animated away: the ring fades
    // from 0.9 while growing to 1.25 times the pill's size, and the glow fades from 0.35.
    bloomOpacity_.set(0.9);
    bloomScale_.set(1.0);
    glowOpacity_.set(0.35);
    bloomOpacity_.animate(0, glowSpring, now);
    bloomScale_.animate(1.25, glowSpring, now);
    glowOpacity_.animate(0, glowSpring, now);
  }
  // Brings the pill's size, the overlays and the destination badge in line with the model as it is
  // at the moment of appearing.
  modelChanged();
}

void FloatingRecordingPanelView::retargetPill(bool expansionChanged) {
  const PillSize size = PanelGeometry::pillSize(model_);
  // The comparison is with the targets, not the current values, so a model change that leaves the
  // size alone does not restart an animation already under way.
  if (size.width == pillWidth_.target() && size.height == pillHeight_.target() &&
      size.cornerRadius == pillRadius_.target())
    return;
  const TimePoint now = clock_.now();
  const bool still = ReduceMotion::isOn();
  const TimingCurve& curve = expansionChanged ? expandSpring : stateSpring;
  pillWidth_.animate(size.width, curve, now, still);
  pillHeight_.animate(size.height, curve, now, still);
  pillRadius_.animate(size.cornerRadius, curve, now, still);
}

void FloatingRecordingPanelView::modelChanged() {
  // The view state goes first, because doneFlash and the other values read below have to reflect
  // the new model.
  viewState_->modelChanged();
  const bool expansionChanged = model_.isExpanded != wasExpanded_;
  if (expansionChanged) {
    // Stored before the view state is told, so a further model change raised from that call is not
    // taken for another expansion change.
    wasExpanded_ = model_.isExpanded;
    viewState_->expansionChanged(sources_.liveTranscript ? sources_.liveTranscript() : "");
  }
  retargetPill(expansionChanged);
  const TimePoint now = clock_.now();
  const bool still = ReduceMotion::isOn();
  // The target starts at 0.5 and becomes 1 here, so the symbol grows only once, however many model
  // changes arrive during the flash.
  if (viewState_->doneFlash() && doneScale_.target() != 1)
    doneScale_.animate(1, stateSpring, now, still);
  badgeAppearance_.animate(followUpBadgeRect().isEmpty() ? 0 : 1, TimingCurve::easeOut(0.18), now,
                           still);
  cancelAppearance_.animate(cancelButtonRect().isEmpty() ? 0 : 1, TimingCurve::easeOut(0.18), now,
                            still);
  if (model_.destination && badge_->model() != *model_.destination)
    badge_->setModel(*model_.destination);
  lastState_ = model_.state;
  layoutBadge();
  update();
}

// Called from frame as well as on model changes, because the badge is a child widget and has to be
// moved along while the pill's size animates.
void FloatingRecordingPanelView::layoutBadge() {
  const bool shown =
      !model_.isExpanded && model_.destination && model_.state == FloatingPanelState::recording;
  if (!shown) {
    badge_->hide();
    return;
  }
  const QRectF pill = pillRect();
  const double room = DestinationBadge::reservedHeight(model_.destination) - 6;
  const double w = std::min<double>(badge_->sizeHint().width(), room);
  // Widget geometry is in whole pixels, so the rectangle is rounded outwards. The recording row
  // measures the badge's resulting width, not w, and so starts after the rounded edge.
  badge_->setGeometry(QRectF(pill.left() + 8, pill.top(), w, pill.height()).toAlignedRect());
  if (badge_->isHidden())
    badge_->show();
}

// Sources are optional: without them the level and time are 0 and the transcript is left alone.
// The view state hears about the transcript only when the text differs from what it holds.
void FloatingRecordingPanelView::poll() {
  const float level = sources_.audioLevel ? sources_.audioLevel() : 0.f;
  const double time = sources_.recordingTime ? sources_.recordingTime() : 0;
  viewState_->poll(level, time);
  if (sources_.liveTranscript) {
    const std::string text = sources_.liveTranscript();
    if (text != viewState_->liveTranscript())
      viewState_->liveTranscriptChanged(text);
  }
}

void FloatingRecordingPanelView::frame() {
  const bool silent = model_.state == FloatingPanelState::noSpeech;
  const double level = silent ? 0 : viewState_->displayedLevel();
  const auto metrics = model_.mode == FloatingPanelMode::quick
                           ? MiniWaveformMetrics::quickPanel()
                           : MiniWaveformMetrics::standardPanel();
  // Both meters advance whichever of them is visible, so the card does not open with stale bars.
  // Silence feeds zeros, which lets the bars settle.
  pillLevels_.tick(level, metrics.barCount);
  sectionLevels_.tick(level, MiniWaveformMetrics::takeSection().barCount);
  viewState_->progressTick();
  layoutBadge();
  // The region is compared each frame because the shape can move between model changes. The
  // listener hears of real differences only, the first of them against an empty region.
  if (QRegion area = drawnArea(); area != lastDrawnArea_) {
    lastDrawnArea_ = area;
    if (onDrawnAreaChanged)
      onDrawnAreaChanged(area);
  }
  // A panel faded out while the notch pill shows the take draws nothing.
  if (window()->windowOpacity() > 0)
    update();
}

void FloatingRecordingPanelView::setHovering(bool inside) {
  if (inside == hovering_)
    return;
  hovering_ = inside;
  viewState_->handleHover(inside);
}

void FloatingRecordingPanelView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  // The cancel button is left out, so moving onto it counts as leaving the pill.
  setHovering(pillRect().contains(p) || followUpBadgeRect().contains(p));
  QWidget::mouseMoveEvent(event);
}

void FloatingRecordingPanelView::leaveEvent(QEvent* event) {
  setHovering(false);
  QWidget::leaveEvent(event);
}

// Searches from the last target added, since later ones are drawn on top. Targets without an
// action exist for tooltips and accessibility and are passed over, so a press on the level meter
// still drags the panel.
const PanelHitTarget* FloatingRecordingPanelView::targetAt(const QPointF& point) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->rect.contains(point) && it->action)
      return &*it;
  return nullptr;
}

void FloatingRecordingPanelView::mousePressEvent(QMouseEvent* event) {
  const PanelHitTarget* target = targetAt(event->position());
  if (!target || event->button() != Qt::LeftButton) {
    event->ignore(); // the panel's background: it drags the window
    return;
  }
  // A disabled control still accepts the press, so clicking it does nothing and does not start a
  // drag.
  if (target->enabled) {
    auto action = target->action; // the action may repaint and rebuild the targets
    action();
  }
  event->accept();
}

bool FloatingRecordingPanelView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Uses the same topmost-first order as targetAt, but the condition is a help text and not an
    // action, so plain labels can show tooltips too.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
      if (it->rect.contains(help->pos()) && !it->help.isEmpty()) {
        QToolTip::showText(help->globalPos(), it->help, this);
        return true;
      }
    QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void FloatingRecordingPanelView::paintSurface(QPainter& p, const QRectF& pill, double radius,
                                              bool dark) {
  const TimePoint now = clock_.now();
  // The shadow lies under the surface, which covers its filled middle. The glow further down is
  // painted over the surface and therefore tints the pill itself.
  softFill(p, pill, radius, Palette::shadow.resolved(dark), 12, {0, 4});
  p.fillPath(rounded(pill, radius), Palette::surface.resolved(dark));
  QLinearGradient edge(pill.topLeft(), pill.bottomLeft());
  edge.setColorAt(0, Palette::highlight.resolved(dark));
  edge.setColorAt(0.5, Qt::transparent);
  edge.setColorAt(1, Qt::transparent);
  p.setPen(QPen(QBrush(edge), 0.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(rounded(pill, radius));
  const QColor accent = Palette::accent.resolved(dark);
  if (const double glow = glowOpacity_.value(now); glow > 0.001)
    softFill(p, pill, radius, withAlpha(accent, glow * 3), 12, {0, 0});
  if (const double bloom = bloomOpacity_.value(now); bloom > 0.001) {
    const double s = bloomScale_.value(now);
    const QPointF c = pill.center();
    const QRectF ring(c.x() - pill.width() * s / 2, c.y() - pill.height() * s / 2, pill.width() * s,
                      pill.height() * s);
    p.setPen(QPen(withAlpha(accent, bloom), 1.5));
    p.drawPath(rounded(ring, radius * s));
  }
}

void FloatingRecordingPanelView::paintRecordingRow(const PanelDrawing& d, const QRectF& row) {
  const bool quick = model_.mode == FloatingPanelMode::quick;
  double x = row.left();
  if (model_.destination) {
    // The badge widget paints itself; the row only leaves room for it plus a gap of 6. A
    // destination takes precedence over the source app's icon.
    x += badge_->width() + 6;
  } else if (model_.matchAppLabel && model_.target) {
    const double size = quick ? 12 : 14;
    const auto& t = *model_.target;
    const QRectF square(x, row.center().y() - size / 2, size, size);
    SourceAppIcon{t.bundleIdentifier, t.appName, size, "app", t.host, std::nullopt}.paint(
        d.p, square, d.dark);
    const QString label = QString::fromStdString("Dictating into " + shownSourceName(t));
    d.addTarget(square, nullptr, label, label);
    x += size + 6;
  }
  double right = row.right();
  if (sources_.isModelWarming && sources_.isModelWarming()) {
    // Swings between 1 and 0.35 with a period of 1.6 seconds: full at 0 s, 0.35 at 0.8 s, full
    // again at 1.6 s. With reduced motion it stays at 1.
    const double pulse =
        ReduceMotion::isOn()
            ? 1
            : 0.675 + 0.325 * std::cos(toSeconds(clock_.now() - shownAt_) * 3.14159265 / 0.8);
    d.p.setPen(Qt::NoPen);
    d.p.setBrush(withAlpha(Palette::accent.resolved(d.dark), pulse));
    d.p.drawEllipse(QRectF(right - 6, row.center().y() - 3, 6, 6));
    d.addTarget(QRectF(right - 6, row.center().y() - 3, 6, 6), nullptr, {},
                "Local transcription model is still loading");
    // Takes the dot's width and an equal gap from the meter's space.
    right -= 6 + 6;
  }
  d.addTarget(QRectF(x, row.top(), right - x, row.height()), nullptr, {},
              "Microphone input: " + QString::fromStdString(MiniWaveformLevels::accessibilityValue(
                                         viewState_->displayedLevel())));
  const auto metrics =
      quick ? MiniWaveformMetrics::quickPanel() : MiniWaveformMetrics::standardPanel();
  d.bars(QRectF(x, row.top(), right - x, row.height()), pillLevels_, metrics,
         Palette::accent.resolved(d.dark), toSeconds(clock_.now() - shownAt_));
}

void FloatingRecordingPanelView::paintResultRow(const PanelDrawing& d, const QRectF& row) {
  using S = FloatingPanelState;
  QString word;
  QColor colour = Palette::accent.resolved(d.dark);
  QFont::Weight weight = QFont::DemiBold;
  switch (model_.state) {
  case S::reviewing:
    word = "Review";
    break;
  case S::done:
    word = QString::fromStdString(PanelTexts::doneWord(model_.delivery));
    break;
  case S::cancelled:
    word = "Undo";
    colour = Palette::mutedText.resolved(d.dark);
    break;
  default:
    word = "Failed";
    colour = Palette::error.resolved(d.dark);
    weight = QFont::Medium;
    break;
  }
  const QFont font = Palette::font(9, weight);
  const double textWidth = PanelDrawing::textWidth(word, font);
  const double symbol = 10;
  // Centres symbol, gap and word as one block. For a word 36 wide the block is 50, so the symbol
  // starts 25 left of the centre and the word 11 left of it.
  const double left = row.center().x() - (symbol + 4 + textWidth) / 2;
  const double scale = model_.state == S::done ? doneScale_.value(clock_.now()) : 1;
  const QRectF glyph(left, row.center().y() - symbol / 2, symbol, symbol);
  d.p.save();
  // Moves the origin to the symbol's centre and back, so it grows in place while the word beside
  // it stays still.
  d.p.translate(glyph.center());
  d.p.scale(scale, scale);
  d.p.translate(-glyph.center());
  SymbolGlyph::draw(d.p, resultSymbol(model_.state), glyph, 9, weight, colour);
  d.p.restore();
  d.text(QRectF(left + symbol + 4, row.top(), textWidth + 1, row.height()), word, font, colour);
}

void FloatingRecordingPanelView::paintCollapsed(const PanelDrawing& d, const QRectF& row) {
  switch (model_.state) {
  case FloatingPanelState::recording:
    paintRecordingRow(d, row);
    break;
  case FloatingPanelState::processing: {
    // A notice takes the place of the progress bar for as long as the model supplies one.
    if (const auto notice = model_.pressNotice.get()) {
      d.text(row, QString::fromStdString(*notice), Palette::font(9, QFont::Medium),
             Palette::textSecondary.resolved(d.dark));
      break;
    }
    const QRectF track(row.left() + 12, row.center().y() - 1.5, row.width() - 24, 3);
    d.p.fillPath(rounded(track, 1.5), Palette::track.resolved(d.dark));
    // On a row 100 wide the track is 76, and a progress of 0.5 fills 38 of it from the left.
    const QRectF fill(track.left(), track.top(), track.width() * viewState_->transcribeProgress(),
                      3);
    d.p.fillPath(rounded(fill, 1.5), Palette::accent.resolved(d.dark));
    break;
  }
  case FloatingPanelState::noSpeech: {
    d.addTarget(row, nullptr, {},
                QString::fromStdString("Nothing heard. " +
                                       PanelTexts::noSpeechHint(sources_.inputDeviceName
                                                                    ? sources_.inputDeviceName()
                                                                    : std::nullopt)));
    const auto metrics = model_.mode == FloatingPanelMode::quick
                             ? MiniWaveformMetrics::quickPanel()
                             : MiniWaveformMetrics::standardPanel();
    d.p.save();
    d.p.setOpacity(d.p.opacity() * 0.45);
    // Keeps the accent's lightness but drops hue and saturation, so the idle bars suit both the
    // light and the dark palette.
    const QColor grey = Palette::accent.resolved(d.dark).toHsl();
    d.bars(row, pillLevels_, metrics, QColor::fromHslF(0, 0, grey.lightnessF()),
           toSeconds(clock_.now() - shownAt_));
    d.p.restore();
    break;
  }
  default:
    paintResultRow(d, row);
  }
}

void FloatingRecordingPanelView::paintOverlays(const PanelDrawing& d, const QRectF& pill) {
  const TimePoint now = clock_.now();
  const QRectF badge = followUpBadgeRect();
  if (!badge.isEmpty()) {
    const double a = badgeAppearance_.value(now);
    d.p.save();
    // Multiplies the opacity already on the painter, so the badge's own fade combines with the
    // pill's entrance fade.
    d.p.setOpacity(d.p.opacity() * a);
    softFill(d.p, badge, 12, Palette::shadow.resolved(d.dark), 12, {0, 4});
    d.p.fillPath(rounded(badge, 12), Palette::surface.resolved(d.dark));
    d.p.setPen(
        QPen(withAlpha(Palette::accent.resolved(d.dark), model_.actionIsProvisional ? 0.25 : 0.45),
             0.5));
    d.p.drawPath(rounded(badge.adjusted(0.25, 0.25, -0.25, -0.25), 12));
    // Targets added until endGroup belong to the badge, so each branch below has to reach that
    // call.
    d.beginGroup(badge, QString::fromStdString(PanelTexts::followUpBadgeLabel(model_)), true);
    // An outcome wins over pending actions, and with neither the spinner shows that the check is
    // still running.
    if (model_.actionOutcome) {
      SymbolGlyph::draw(
          d.p, model_.actionSucceeded ? "checkmark.circle.fill" : "exclamationmark.triangle.fill",
          badge, 16, QFont::DemiBold,
          model_.actionSucceeded ? Palette::accent.resolved(d.dark) : QColor(255, 149, 0));
    } else if (!model_.pendingActions->empty()) {
      for (size_t i = 0; i < model_.pendingActions->size(); ++i) {
        const auto action = model_.pendingActions.get()[i];
        // Icons are 20 wide at steps of 26, leaving 6 between them: the first starts 9 from the
        // badge's left edge, the second at 35, the third at 61.
        const QRectF icon(badge.left() + 9 + double(i) * 26, badge.center().y() - 10, 20, 20);
        AppIconBadge{action.app, 20}.paint(d.p, icon.center());
        // The action is captured by value, since the model's list may have changed by the time the
        // icon is pressed.
        d.addTarget(
            icon,
            [this, action] {
              if (callbacks_.onExpandAction)
                callbacks_.onExpandAction(action);
              viewState_->handleHover(true);
            },
            QString::fromStdString(PanelTexts::followUpIconHelp(action)),
            QString::fromStdString(PanelTexts::followUpIconLabel(action)));
      }
    } else {
      const QRectF spinner(badge.center().x() - 6, badge.center().y() - 6, 12, 12);
      d.p.setPen(QPen(Palette::textSecondary.resolved(d.dark), 1.5));
      // Qt counts arc angles in sixteenths of a degree, so a full circle is 5760. The start makes
      // one turn a second: after 0.25 s it is at 1440, or 90 degrees. The arc spans 270 degrees.
      d.p.drawArc(spinner, int(toSeconds(now - shownAt_) * 360 * 16) % (360 * 16), 270 * 16);
      d.addTarget(spinner, nullptr, {}, "Checking the dictation for a follow-up");
    }
    d.endGroup();
    d.p.restore();
  }
  const QRectF cancel = cancelButtonRect();
  if (!cancel.isEmpty()) {
    const double a = cancelAppearance_.value(now);
    const double s = 0.7 + 0.3 * a;
    d.p.save();
    d.p.setOpacity(d.p.opacity() * a);
    // Scaling is anchored at the middle of the left edge, so the button grows away from the pill
    // and the gap stays constant. Halfway through, the scale is 0.85 and the button is 20.4 wide.
    d.p.translate(cancel.left(), cancel.center().y());
    d.p.scale(s, s);
    d.p.translate(-cancel.left(), -cancel.center().y());
    softFill(d.p, cancel, 12, Palette::shadow.resolved(d.dark), 12, {0, 4});
    d.roundControl(cancel, "xmark", 9, QFont::Bold, Palette::mutedText.resolved(d.dark),
                   Palette::surface.resolved(d.dark), 1);
    d.p.restore();
    // The target has the full size from the start, whatever the current scale.
    d.addTarget(cancel, callbacks_.onCancel, "Cancel this dictation (undoable for a few seconds)",
                "Cancel dictation");
  }
  (void)pill;
}

void FloatingRecordingPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Pointers into the list end here, which is why a press copies its action before running it.
  targets_.clear();
  const bool dark = Palette::isDark(*this);
  const TimePoint now = clock_.now();
  const QRectF pill = pillRect();
  const double radius = pillRadius_.value(now);
  const double scale = pillScale_.value(now);
  p.setOpacity(pillOpacity_.value(now));
  // Scales about the pill's centre. The overlays are painted under the same transform, so the
  // whole group enters together.
  p.translate(pill.center());
  p.scale(scale, scale);
  p.translate(-pill.center());
  PanelDrawing d{p, dark, model_, *viewState_, callbacks_, sources_, sectionLevels_, targets_};

  paintSurface(p, pill, radius, dark);
  p.save();
  // Keeps card and row contents inside the rounded shape while its size is still animating. The
  // clip is lifted again before the overlays, which lie outside the pill.
  p.setClipPath(rounded(pill, radius));
  if (model_.isExpanded) {
    // Sweeps from -1 to 1 every 1.1 seconds, passing 0 at 0.55 s. Reduced motion passes a constant
    // -2, a value outside that sweep.
    const double shimmer =
        ReduceMotion::isOn() ? -2 : -1 + 2 * std::fmod(toSeconds(now - shimmerStart_), 1.1) / 1.1;
    PanelTakeSections::paintCard(d, pill, viewState_->displayedTime(), toSeconds(now - shownAt_),
                                 shimmer);
  } else {
    paintCollapsed(d, pill.adjusted(8, 0, -8, 0));
  }
  p.restore();
  if (model_.target && model_.target->bundleIdentifier == sources_.ownBundleId) {
    // The take is going into this application itself.
    p.setPen(QPen(withAlpha(Palette::accent.resolved(dark), 0.9), 1.5));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, with the radius reduced to match, so the stroke's outer edge
    // coincides with the pill's outline.
    p.drawPath(rounded(pill.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75));
  }
  // The hit shape of the pill itself: a press on the collapsed pill's body drags the panel,
  // but it still belongs to the pill for hovering.
  paintOverlays(d, pill);
}

} // namespace orv

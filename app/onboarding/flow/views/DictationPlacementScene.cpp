/*
 * Paints a laptop preview of a dictation take, driven by two flags and a level. setFlags() feeds
 * take_, whose changes come back through onTakeChange(); that sets the zoom and pill targets and
 * updates the notch replica, while onPlacementChange() starts the crossfade between notch and
 * pill. Both wake the shared FrameTicker, which asks for repaints while isMoving() holds, and
 * paintEvent() reads each animated value at the current clock time. Hiding stops the take, and
 * showing feeds it the last flags again.
 */
#include "app/onboarding/flow/views/DictationPlacementScene.h"

#include "app/dictation/take/views/PanelDrawing.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/PlacementSceneGeometry.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/NotchIslandReplica.h"
#include "app/onboarding/flow/views/OnboardingAppWindow.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"
#include "app/onboarding/scenes/views/OnboardingDesktopMac.h"
#include "base/SettingsStore.h"
#include "platform/screens/ReduceMotion.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace orv {
namespace {

// The pieces are drawn at the scale of a 1512-point display and scaled onto the canvas.
constexpr double sceneU = 760.0 / 1512;
constexpr MiniWaveformMetrics scenePillMeter{10, 3, 4, 3, 18};

// Idle and landed leave the switch and end as hidden. There is no default case, so a compiler can
// point out a stage that was added without a phase.
NotchIslandReplica::Phase scenePhase(DictationPlacementStage stage) {
  using S = DictationPlacementStage;
  using P = NotchIslandReplica::Phase;
  switch (stage) {
  case S::live:
  case S::open:
    return P::recording;
  case S::processing:
    return P::processing;
  case S::pasted:
    return P::done;
  case S::idle:
  case S::landed:
    break;
  }
  return P::hidden;
}

// The same four stages for which scenePhase() gives a phase other than hidden. The two have to
// stay in step, or the pill and the island would show at different times of a take.
bool scenePillIsActive(DictationPlacementStage stage) {
  using S = DictationPlacementStage;
  return stage == S::live || stage == S::open || stage == S::processing || stage == S::pasted;
}

} // namespace

// The order of the members matters: placement() already runs among the initialisers and needs
// forced_ and settings_ set before it. pillMix_ starts at its end value, 1 for the pill and 0 for
// the notch, so the first frame shows no crossfade.
DictationPlacementScene::DictationPlacementScene(double level, bool isLive, bool isProcessing,
                                                 QString resultText, bool showsChoice,
                                                 std::optional<DictationPlacement> forced,
                                                 bool holdsCamera, SettingsStore& settings,
                                                 Clock& clock, Executor& main, QWidget* parent)
    : QWidget(parent), level_(level), isLive_(isLive), isProcessing_(isProcessing),
      showsChoice_(showsChoice), forced_(forced), holdsCamera_(holdsCamera), settings_(settings),
      clock_(clock),
      words_(wordEndIndices(PlacementSceneGeometry::displayText(resultText.toStdString()))),
      take_(
          clock, main, [this] { return placement() == DictationPlacement::notch; },
          [this] { onTakeChange(); }),
      shownPlacement_(placement()), pillMix_(shownPlacement_ == DictationPlacement::pill ? 1 : 0),
      replica_(new NotchIslandReplica(199.584, 32.0544, clock, this)), caret_(new QTimer(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  replica_->hide(); // drawn into the scene, scaled, never shown on its own
  replica_->setLevel(float(level));
  setAccessibleName(accessibilityLabel(shownPlacement_));
  QPointer<DictationPlacementScene> self(this);
  observer_ = settings_.observe([self, this](const std::string& key) {
    if (key != DictationPlacements::settingsKey || !self)
      return;
    // Widgets may be touched only on their own thread, so a change reported from another one is
    // queued to the scene's thread.
    if (QThread::currentThread() == thread())
      onPlacementChange();
    else
      QMetaObject::invokeMethod(this, [self] {
        if (self)
          self->onPlacementChange();
      });
  });
  // Asks for a repaint twice a second even when the ticker has stopped, because the chat state
  // depends on the wall time passed in paintEvent(). It runs only between showEvent() and
  // hideEvent().
  caret_->setInterval(500);
  connect(caret_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  // The first function tells the ticker whether the scene needs frames; the second runs before
  // each of them and feeds the pill's bars, with the level while listening and with 0 in the other
  // stages.
  FrameTicker::shared().add(
      this, [this] { return isMoving(); },
      [this] {
        const bool listening = stage() == Stage::live || stage() == Stage::open;
        pillLevels_.tick(listening ? level_ : 0, scenePillMeter.barCount);
      });
  // Comes last because the take can report back through onTakeChange(), which uses the replica.
  take_.setFlags(isLive_, isProcessing_);
}

// Ends the callbacks that captured this while the members still exist. The ticker also drops a
// view on its destroyed signal, but that comes from the base class destructor, when these members
// are already gone.
DictationPlacementScene::~DictationPlacementScene() {
  take_.stop();
  settings_.stopObserving(observer_);
  FrameTicker::shared().remove(this);
}

QString DictationPlacementScene::accessibilityLabel(DictationPlacement placement) {
  return placement == DictationPlacement::pill
             ? tr("Preview: dictation shows in a pill at the bottom centre")
             : tr("Preview: dictation shows at the top centre of the screen");
}

DictationPlacement DictationPlacementScene::placement() const {
  if (forced_)
    return *forced_;
  return DictationPlacements::interpret(settings_.string(DictationPlacements::settingsKey));
}

std::size_t DictationPlacementScene::wordsShown() const {
  return PlacementSceneGeometry::wordsShown(stage(), elapsed(), words_.ends.size(),
                                            ReduceMotion::isOn());
}

void DictationPlacementScene::setLevel(double level) {
  level_ = level;
  replica_->setLevel(float(level));
}

// The flags are kept as well as passed on, because showEvent() needs them to feed the take again.
void DictationPlacementScene::setFlags(bool isLive, bool isProcessing) {
  isLive_ = isLive;
  isProcessing_ = isProcessing;
  take_.setFlags(isLive, isProcessing);
}

// Turns the stage into animation targets. A spring starts only when its target differs, so going
// from live to open, which both want the pill at 1, doesn't restart it.
void DictationPlacementScene::onTakeChange() {
  const TimePoint now = clock_.now();
  const bool rm = ReduceMotion::isOn();
  const Stage s = stage();
  const double zoomed = PlacementSceneGeometry::isZoomed(s, holdsCamera_, rm) ? 1 : 0;
  if (zoom_.target() != zoomed)
    zoom_.animate(zoomed, TimingCurve::spring(0.95, 0.92), now, rm);
  const double active = scenePillIsActive(s) ? 1 : 0;
  if (pillActive_.target() != active)
    pillActive_.animate(active, TimingCurve::spring(0.22, 0.84), now, rm);
  replica_->setPhase(scenePhase(s));
  replica_->setExpanded(s == Stage::open);
  replica_->setElapsed(elapsed());
  // The ticker stops itself once nothing moves, so new animations get no frames without a wake.
  // The update() gives one repaint even when nothing is left to animate.
  FrameTicker::shared().wake();
  update();
}

// Compares the effective placement and not the raw setting: with a forced placement the two are
// equal, so a change of the setting ends here.
void DictationPlacementScene::onPlacementChange() {
  const DictationPlacement next = placement();
  if (next == shownPlacement_)
    return;
  shownPlacement_ = next;
  pillMix_.animate(next == DictationPlacement::pill ? 1 : 0, TimingCurve::spring(0.42, 0.82),
                   clock_.now(), ReduceMotion::isOn());
  setAccessibleName(accessibilityLabel(next));
  FrameTicker::shared().wake();
  update();
}

// During a take the picture changes with time itself (typed words, the turning arc), so those
// stages count as moving even with settled springs. Idle and landed wait only for the springs,
// after which the ticker can stop.
bool DictationPlacementScene::isMoving() const {
  const TimePoint now = clock_.now();
  return (stage() != Stage::idle && stage() != Stage::landed) || !zoom_.isSettled(now) ||
         !pillMix_.isSettled(now) || !pillActive_.isSettled(now);
}

// Blends between no zoom and the geometry's full zoom: with a full zoom of 2 and zoom_ at 0.5 the
// scale is 1.5. At zoom_ 0 the scale is 1 and zoomOffset() is 0.
double DictationPlacementScene::zoomScale() const {
  const PlacementSceneGeometry g{double(width()), double(height()), shownPlacement_};
  return 1 + (g.zoomScale() - 1) * zoom_.value(clock_.now());
}

double DictationPlacementScene::zoomOffset() const {
  const PlacementSceneGeometry g{double(width()), double(height()), shownPlacement_};
  return g.zoomOffset() * zoom_.value(clock_.now());
}

void DictationPlacementScene::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  caret_->start();
  take_.setFlags(isLive_, isProcessing_); // a hidden scene's take was stopped
}

void DictationPlacementScene::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  caret_->stop();
  take_.stop();
}

void DictationPlacementScene::paintEvent(QPaintEvent*) {
  const TimePoint now = clock_.now();
  const PlacementSceneGeometry g{double(width()), double(height()), shownPlacement_};
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipRect(rect());
  const QPointF anchor(width() / 2.0, g.anchorYInBox());
  const double scale = zoomScale();
  // QPainter applies the last transform to a point first: the point is moved by -anchor, scaled,
  // moved back and then shifted. The anchor therefore stays put under the scale and moves only by
  // the offset, which isn't multiplied by the scale.
  p.translate(0, zoomOffset());
  p.translate(anchor);
  p.scale(scale, scale);
  p.translate(-anchor);
  const QPointF origin((width() - g.laptopWidth()) / 2, (height() - g.laptopHeight()) / 2);
  const bool rm = ReduceMotion::isOn();
  const Stage s = stage();
  const AppScreenState chat = OnboardingAppWindow::screenState(words_, std::int64_t(wordsShown()),
                                                               s == Stage::live || s == Stage::open,
                                                               false, rm, clock_.wallNow());
  OnboardingDesktopMac::paint(
      p, origin, g.unit(), "WhatsApp", shownPlacement_ == DictationPlacement::notch,
      [&](QPainter& canvas) { paintChat(canvas, chat, g.unit()); },
      [&](QPainter& canvas) { paintPlacementLayer(canvas, now); });
}

void DictationPlacementScene::paintChat(QPainter& canvas, const AppScreenState& state,
                                        double unit) {
  constexpr double chatWidth = 460, margin = 40; // room for the window's shadows
  if (!canvas.paintEngine() || canvas.paintEngine()->type() != QPaintEngine::Raster) {
    // Devices that keep shapes and texts (vector output, recorders) get them drawn as such.
    OnboardingAppWindow::paint(canvas, QPointF(150, 70), AppScreenKind::whatsapp, state, chatWidth);
    return;
  }
  const double chatHeight = chatWidth * OnboardingAppWindow::designSize.height() /
                            OnboardingAppWindow::designSize.width();
  // The camera's animated scale is left out, so a running zoom reuses the picture, while a new
  // unit or pixel ratio gives it another size. Sizes are rounded up so that no edge is cut: 540
  // points at 0.77 pixels per point make 416 pixels.
  const double pixelsPerPoint =
      unit / OnboardingDesktopGeometry::canvasWidth * 1.9 * std::max(1.0, devicePixelRatioF());
  const QSize pixels(int(std::ceil((chatWidth + 2 * margin) * pixelsPerPoint)),
                     int(std::ceil((chatHeight + 2 * margin) * pixelsPerPoint)));
  // Redraws only for a new size or state. On the first paint the image is still null, so its size
  // differs and it is drawn even if the state equals the default one.
  if (chatPicture_.size() != pixels || !(chatState_ == state)) {
    chatPicture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show in the margin around the window.
    chatPicture_.fill(Qt::transparent);
    QPainter p(&chatPicture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(pixelsPerPoint, pixelsPerPoint);
    OnboardingAppWindow::paint(p, QPointF(margin, margin), AppScreenKind::whatsapp, state,
                               chatWidth);
    chatState_ = state;
  }
  canvas.save();
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  // The window starts at the margin inside the picture, so the target starts one margin earlier,
  // at 110, 30. That puts the window at 150, 70, where the direct drawing above has it.
  canvas.drawImage(
      QRectF(150 - margin, 70 - margin, chatWidth + 2 * margin, chatHeight + 2 * margin),
      chatPicture_);
  canvas.restore();
}

void DictationPlacementScene::paintPlacementLayer(QPainter& p, TimePoint now) {
  // A spring can swing past its ends, and the two opacities need a value from 0 to 1. Between the
  // ends both pieces are drawn: a mix of 0.25 gives the island 0.75 and the pill 0.25.
  const double mix = std::clamp(pillMix_.value(now), 0.0, 1.0);
  if (mix < 1) {
    p.save();
    p.setOpacity(1 - mix);
    // The replica's width of 391.584 becomes about 196.8 on the canvas. The move comes before the
    // scale, so it is in canvas units and centres the island on the notch.
    const double framedWidth = 391.584 * sceneU;
    p.translate(OnboardingDesktopGeometry::notchCentreX - framedWidth / 2, 0);
    p.scale(sceneU, sceneU);
    // DrawChildren alone leaves out the widget's background, so the desktop stays visible around
    // the island.
    replica_->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
  }
  if (mix > 0) {
    p.save();
    p.setOpacity(mix);
    paintPill(p, now);
    p.restore();
  }
}

void DictationPlacementScene::paintPill(QPainter& p, TimePoint now) {
  const double active = pillActive_.value(now);
  if (active <= 0)
    return;
  // The pill grows from 0.82 of its size as it appears, and is at 0.91 halfway. Opacity is capped
  // at 1 in case the spring overshoots, and multiplied by the painter's own to keep the caller's
  // crossfade: 0.5 of 0.5 gives 0.25.
  const double look = 0.82 + 0.18 * active;
  p.setOpacity(p.opacity() * std::min(active, 1.0));
  p.translate(OnboardingDesktopGeometry::notchCentreX,
              OnboardingDesktopGeometry::canvasHeight - 33 * sceneU);
  p.scale(sceneU * look, sceneU * look);
  // The bottom centre lies at the origin, so the scaling above leaves the pill's lower edge in
  // place.
  const QRectF pill(-58, -38, 116, 38);
  QPainterPath outline;
  outline.addRoundedRect(pill, 12, 12);
  p.fillPath(outline, OnboardingColors::cardBackground());
  const Stage s = stage();
  const QColor accent = OnboardingColors::accent();
  if (s == Stage::processing) {
    // One turn a second. Qt counts arc angles in sixteenths of a degree, anticlockwise, so the
    // negative start turns it clockwise: a quarter second gives 90 degrees and a start of -1440.
    const double turn = std::fmod(toSeconds(now.time_since_epoch()), 1.0) * 360;
    p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(-7, pill.center().y() - 7, 14, 14), int(-turn * 16), 270 * 16);
  } else if (s == Stage::pasted) {
    SymbolGlyph::draw(p, "checkmark.circle.fill", pill, 15, QFont::DemiBold, accent);
  } else {
    const QRectF meter(pill.left(), pill.center().y() - 9, pill.width(), 18);
    PanelDrawing::drawBars(p, meter, pillLevels_, scenePillMeter, accent, 10);
  }
}

} // namespace orv

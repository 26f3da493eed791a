/*
 * Animates the page from one set of widgets to the next. Call capture while the old widgets still
 * exist, then play with the new ones: tiles are matched by id, and what disappears is replaced by
 * pictures. One progress value running from 0 to 1 drives both slides and fades, and each timer
 * tick measures, applies and, once settled, cleans up.
 */
#include "app/styles/views/AppTileTransition.h"

#include "app/styles/views/AppTileFadeEffect.h"

#include <QLabel>

#include <algorithm>

namespace orv {
namespace {

constexpr double panelStartScale = 0.98;

} // namespace

AppTileTransition::AppTileTransition(const Clock& clock, bool reduceMotion, QWidget* page)
    : QObject(page), clock_(clock), reduceMotion_(reduceMotion), page_(page) {
  // About sixty frames a second. Progress is read from the clock and not counted in ticks, so a
  // late tick skips ahead without slowing the change.
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] { tick(); });
}

void AppTileTransition::capture(const std::map<std::string, QWidget*>& tiles, QWidget* panel,
                                QWidget* notch) {
  apply(1); // a change still running ends where it was going
  for (auto& [picture, scales] : leavingPictures_)
    delete picture;
  leavingPictures_.clear();
  fading_.clear();
  moving_.clear();
  before_.clear();
  for (const auto& [id, tile] : tiles)
    before_[id] = tile->mapTo(page_, QPoint(0, 0));
  if (panel)
    leavingPictures_.push_back({picture(panel), !reduceMotion_});
  if (notch)
    leavingPictures_.push_back({picture(notch), false});
}

// The grabbed pixels outlive the source widget. The label belongs to the page and is also held
// through a QPointer, so deleting it later is harmless if the page went first.
QWidget* AppTileTransition::picture(QWidget* source) {
  auto* label = new QLabel(page_);
  label->setObjectName("leavingPicture");
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setPixmap(source->grab());
  label->setGeometry(QRect(source->mapTo(page_, QPoint(0, 0)), source->size()));
  label->show();
  label->raise();
  return label;
}

void AppTileTransition::play(const std::map<std::string, QWidget*>& tiles, QWidget* panel,
                             QWidget* notch) {
  const TimePoint now = clock_.now();
  progress_.set(0);
  if (reduceMotion_)
    progress_.animate(1, TimingCurve::easeInOut(reducedFadeSeconds), now);
  else
    progress_.animate(1, TimingCurve::spring(springResponse, springDamping), now);
  // The widget takes ownership of the effect, so the raw effect pointer is good only while the
  // widget lives; apply checks the widget first.
  const auto fade = [this](QWidget* widget, bool entering, bool scales) {
    auto* effect = new AppTileFadeEffect(widget);
    widget->setGraphicsEffect(effect);
    fading_.push_back({widget, effect, entering, scales});
  };
  if (panel)
    fade(panel, true, !reduceMotion_);
  if (notch)
    fade(notch, true, false);
  for (auto& [picture, scales] : leavingPictures_)
    fade(picture, false, scales);
  // Where the tiles come to rest is known once the new page is laid out: the first frame
  // measures it.
  for (const auto& [id, tile] : tiles)
    if (const auto was = before_.find(id); was != before_.end() && !reduceMotion_)
      moving_.push_back({tile, was->second});
  // Sets the starting look before the first timer tick: entering widgets invisible, pictures fully
  // shown. Tiles stay put, as none has been measured yet.
  apply(0);
  frames_.start();
}

void AppTileTransition::measure(Moving& move) {
  if (!move.tile)
    return;
  if (!move.measured) {
    // Laid out once shown: until then it has no place of its own.
    if (!move.tile->isVisibleTo(page_) || !page_->isVisible())
      return;
    move.measured = true;
    // Taken before apply first moves the tile, so this is the layout's own position.
    move.rest = move.tile->pos();
  } else if (move.tile->pos() != move.lastSet) {
    // A position other than the one last set here becomes the new resting place; otherwise the
    // slide would drag the tile back to an outdated one.
    move.rest = move.tile->pos(); // the layout placed it again
  }
}

void AppTileTransition::tick() {
  for (auto& move : moving_)
    measure(move);
  apply(progress());
  if (!isSettled())
    return;
  frames_.stop();
  // Widgets that stay lose their effect and paint directly again; the pictures' effects go with
  // the pictures.
  for (auto& fade : fading_)
    if (fade.widget && fade.entering)
      fade.widget->setGraphicsEffect(nullptr);
  fading_.clear();
  for (auto& [picture, scales] : leavingPictures_)
    delete picture;
  leavingPictures_.clear();
  moving_.clear();
}

void AppTileTransition::apply(double p) {
  for (auto& move : moving_)
    if (move.tile && move.measured) {
      // Measured afresh each frame: the page may still be settling its layout.
      const QPoint restOnPage = move.tile->parentWidget()->mapTo(page_, move.rest);
      // The remaining distance is measured on the page but added to the place in the parent. From
      // x 200 to a rest at 100, p = 0.25 leaves the tile 75 to the right of its rest.
      move.lastSet = move.rest + QPointF((move.was - restOnPage) * (1 - p)).toPoint();
      move.tile->move(move.lastSet);
    }
  for (const auto& fade : fading_) {
    if (!fade.widget)
      continue;
    // Clamped because opacity must stay within 0 and 1 even if the progress runs past its target;
    // the slide above uses it unclamped.
    const double shown = std::clamp(fade.entering ? p : 1 - p, 0.0, 1.0);
    // Half shown gives 0.98 + 0.02 * 0.5 = 0.99.
    const double scale = fade.scales ? panelStartScale + (1 - panelStartScale) * shown : 1.0;
    fade.effect->setState(shown, scale);
  }
}

double AppTileTransition::progress() const {
  return progress_.value(clock_.now());
}

bool AppTileTransition::isSettled() const {
  return progress_.isSettled(clock_.now());
}

QPoint AppTileTransition::offsetOf(const QWidget* tile) const {
  for (const auto& move : moving_)
    if (move.tile == tile && move.measured)
      return tile->pos() - move.rest;
  return {};
}

std::vector<QWidget*> AppTileTransition::leaving() const {
  std::vector<QWidget*> out;
  for (const auto& [picture, scales] : leavingPictures_)
    if (picture)
      out.push_back(picture);
  return out;
}

} // namespace orv

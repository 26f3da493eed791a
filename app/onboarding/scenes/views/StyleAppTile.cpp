/*
 * Draws a rounded tile holding either artwork from the resources or a drawn note, depending on
 * whether artworkPath gives a path. The static paint does the whole job on any painter, and the
 * widget calls it with its own rectangle. The resources are registered at the start of paint,
 * because the artwork paths resolve only after that.
 */
#include "app/onboarding/scenes/views/StyleAppTile.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

// The resources of a static library register only when asked to (outside any namespace).
static void registerAppTileArtwork() {
  // A local static runs its initialiser once, so repeated paints cost no second registration.
  static const bool registered = [] {
    Q_INIT_RESOURCE(tiles);
    return true;
  }();
  (void)registered;
}

namespace orv {

StyleAppTile::StyleAppTile(OnboardingStyleApp app, double size, QWidget* parent)
    : QWidget(parent), app_(app) {
  const int side = int(std::lround(size));
  setFixedSize(side, side);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString StyleAppTile::artworkPath(OnboardingStyleApp app) {
  switch (app) {
  case OnboardingStyleApp::whatsApp:
    return ":/tiles/AppTileWhatsApp";
  case OnboardingStyleApp::gmail:
    return ":/tiles/AppTileGmail";
  case OnboardingStyleApp::slack:
    return ":/tiles/AppTileSlack";
  case OnboardingStyleApp::notes:
    break;
  }
  return {};
}

void StyleAppTile::paint(QPainter& painter, const QRectF& square, OnboardingStyleApp app) {
  registerAppTileArtwork();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const double radius = 0.27 * square.width();
  QPainterPath clip;
  clip.addRoundedRect(square, radius, radius);
  // Intersecting keeps a clip the caller has already set; replacing it would let the tile draw
  // outside that clip.
  painter.setClipPath(clip, Qt::IntersectClip);
  const QString path = artworkPath(app);
  if (path.isEmpty()) {
    painter.fillRect(square, QColor::fromRgbF(0.99f, 0.8f, 0.2f));
    SymbolGlyph::draw(painter, "note.text", square, 0.55 * square.width(), QFont::DemiBold,
                      QColor::fromRgbF(0.25f, 0.2f, 0.05f));
  } else {
    const QPixmap art(path);
    // Art of 120 by 60 in a square of 30 becomes 30 by 15, centred with 7.5 left free above and
    // below.
    QSizeF fitted = art.size().scaled(square.size().toSize(), Qt::KeepAspectRatio);
    const QRectF target(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.drawPixmap(target, art, QRectF(art.rect()));
  }
  painter.restore();
}

void StyleAppTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QRectF(rect()), app_);
}

} // namespace orv

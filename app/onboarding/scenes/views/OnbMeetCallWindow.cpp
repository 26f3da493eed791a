#include "app/onboarding/scenes/views/OnbMeetCallWindow.h"

#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/meet/MeetSpeakingCues.h"
#include "app/onboarding/mockups/meet/views/MeetCall.h"
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "app/onboarding/mockups/views/AppWindowChrome.h"
#include "app/onboarding/scenes/views/OnbScaledWindow.h"
#include "app/onboarding/scenes/views/OnbTimeBase.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace orv {

namespace {

constexpr double callMargin = 30;        // room for the window's shadow in the kept picture
constexpr double cueInterval = 1.0 / 30; // the call's speaking cues move 30 times a second

// The last picture of the call window, kept between frames: the window is the costliest part of
// a meeting scene and changes only with its speaking cues.
struct CallPicture {
  QImage image;
  double pixelsPerPoint = 0;
  double cues = -1;
};

void paintCallWindow(QPainter& p, QPointF topLeft, double cues) {
  AppScreenState state;
  state.caretVisible = true;
  const MeetCall call = MeetCall::still(state, cues);
  const OnbScaledWindow window{OnbMeetCallWindow::designWidth, OnbMeetCallWindow::designHeight,
                               OnbMeetCallWindow::fitWidth,
                               [&](QPainter& painter, const QRectF& frame) {
                                 AppWindowChrome::paint(painter, frame, AppScreenKind::meet,
                                                        [&](QPainter& inner, const QRectF& rect) {
                                                          MeetScreen::paint(inner, rect, call);
                                                        });
                               }};
  window.paint(p, topLeft);
}

} // namespace

QSizeF OnbMeetCallWindow::size() {
  return {fitWidth, designHeight * fitWidth / designWidth};
}

void OnbMeetCallWindow::paint(QPainter& p, QPointF topLeft, const Clock& clock) const {
  const double cues =
      OnbTimeBase::onGrid(MeetSpeakingCues::referenceSeconds(clock.wallNow()), cueInterval);
  const QPointF at = topLeft + QPointF(0, drop);
  // Vector and recording devices get the window's own shapes and texts.
  if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) {
    paintCallWindow(p, at, cues);
    return;
  }
  const QTransform& world = p.worldTransform();
  // A picture on a high-density device keeps its pixels and says how many make a point.
  const double ratio = std::max(1.0, p.device()->devicePixelRatioF());
  const double pixelsPerPoint = std::sqrt(std::abs(world.determinant())) * ratio;
  if (world.type() > QTransform::TxScale || !(pixelsPerPoint > 0) || pixelsPerPoint > 8) {
    paintCallWindow(p, at, cues);
    return;
  }
  static CallPicture kept;
  if (kept.pixelsPerPoint != pixelsPerPoint || kept.cues != cues) {
    const QSizeF points = size() + QSizeF(2 * callMargin, 2 * callMargin);
    kept.image = QImage(QSize(int(std::ceil(points.width() * pixelsPerPoint)),
                              int(std::ceil(points.height() * pixelsPerPoint))),
                        QImage::Format_ARGB32_Premultiplied);
    kept.image.fill(Qt::transparent);
    kept.image.setDevicePixelRatio(ratio);
    QPainter picture(&kept.image);
    picture.setRenderHint(QPainter::Antialiasing);
    picture.setRenderHint(QPainter::TextAntialiasing);
    picture.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.scale(pixelsPerPoint / ratio, pixelsPerPoint / ratio);
    paintCallWindow(picture, QPointF(callMargin, callMargin), cues);
    picture.end();
    kept.pixelsPerPoint = pixelsPerPoint;
    kept.cues = cues;
  }
  // Laid on whole device pixels, the picture is copied as it is, without resampling.
  const QPointF corner = world.map(at - QPointF(callMargin, callMargin));
  p.save();
  p.resetTransform();
  p.drawImage(
      QPointF(std::round(corner.x() * ratio) / ratio, std::round(corner.y() * ratio) / ratio),
      kept.image);
  p.restore();
}

} // namespace orv

/*
 * Paints the whole screen from back to front in design points, so the order of the calls decides
 * what covers what. The compose window and the snack bar come last and follow the animated look:
 * one fades out while it sinks, the other fades in while it rises.
 */
#include "app/onboarding/mockups/mail/views/GmailCanvas.h"

#include "app/onboarding/mockups/mail/views/GmailCard.h"
#include "app/onboarding/mockups/mail/views/GmailCompose.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailRail.h"
#include "app/onboarding/mockups/mail/views/GmailSidePanel.h"
#include "app/onboarding/mockups/mail/views/GmailSnack.h"
#include "app/onboarding/mockups/mail/views/GmailTopBar.h"

#include <QPainter>

namespace orv {

// On a 1200 × 720 canvas the window starts at 1200 - 72 - 516 = 612 across and 720 - 486 = 234
// down.
QRectF GmailCanvas::composeFrame(QSizeF canvas) {
  const QSizeF s = GmailCompose::size;
  return {canvas.width() - composeTrailing - s.width(), canvas.height() - s.height(), s.width(),
          s.height()};
}

QRectF GmailCanvas::snackFrame(QSizeF canvas) {
  return {snackInset, canvas.height() - snackInset - GmailSnack::height, GmailSnack::width(),
          GmailSnack::height};
}

void GmailCanvas::paint(QPainter& painter) const {
  const QRectF canvas(QPointF(0, 0), size);
  painter.fillRect(canvas, GmailPalette::canvas());
  const double top = GmailTopBar::height;
  // The 128 has to equal GmailScreenScale::cardInsetWidth, the rail and the side panel together.
  GmailCard{QSizeF(size.width() - 128, size.height() - top)}.paint(painter,
                                                                   {GmailRail::width, top});
  GmailTopBar::paint(painter, size.width());
  painter.save();
  painter.setClipRect(QRectF(0, 0, GmailRail::width, size.height()), Qt::IntersectClip);
  GmailRail::paint(painter, top);
  painter.restore();
  GmailSidePanel::paint(painter, size.width(), top);

  painter.save();
  // Multiplies the painter's opacity instead of replacing it, so a fade set by the caller still
  // counts. At a `sent` of 0.5 the window is half as opaque and 36 lower.
  painter.setOpacity(painter.opacity() * (1 - look.sent));
  GmailCompose{state, look.ring, look.pressed}.paint(
      painter, composeFrame(size).topLeft() + QPointF(0, composeDrop * look.sent));
  painter.restore();

  painter.save();
  // At 0 the bar is invisible and 18 below its resting place; at 1 it is fully shown and at rest.
  painter.setOpacity(painter.opacity() * look.snack);
  GmailSnack::paint(painter, snackFrame(size).topLeft() + QPointF(0, snackDrop * (1 - look.snack)));
  painter.restore();
}

} // namespace orv

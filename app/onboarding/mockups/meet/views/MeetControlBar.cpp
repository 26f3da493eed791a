/*
 * Paints the bottom bar as two capsules, then walks the control table and the side symbols from
 * left to right, advancing a running x by each width plus its gap. The capsule rectangles come
 * from static methods that depend only on the frame, so they can be asked for without painting.
 */
#include "app/onboarding/mockups/meet/views/MeetControlBar.h"

#include "app/onboarding/mockups/meet/MeetControls.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"
#include "app/onboarding/mockups/meet/views/MeetPill.h"
#include "app/onboarding/mockups/meet/views/MeetSolo.h"

#include <QPainter>

namespace orv {
namespace {

// The side symbols are as tall as the symbol at 19 points.
constexpr double sideSymbolHeight = 19;
constexpr double sideSymbolWidth = 40;

// Half the height as corner radius gives fully round ends. It leaves the painter's pen and brush
// changed, so it relies on the caller's save and restore.
void controlBarCapsule(QPainter& painter, const QRectF& r, const QColor& colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace

QRectF MeetControlBar::centreGroup(const QRectF& frame) {
  const double w = MeetControls::centreGroupWidth(), h = MeetControls::centreGroupHeight();
  return {frame.center().x() - w / 2, frame.center().y() - h / 2, w, h};
}

// Three symbols 40 wide with two gaps of 6 and insets of 14 make 160; the height is 12 + 19 + 12 =
// 43.
QRectF MeetControlBar::sideGroup(const QRectF& frame) {
  const double n = double(meetSideSymbols.size());
  const double w = 14 + n * sideSymbolWidth + (n - 1) * 6 + 14;
  const double h = 12 + sideSymbolHeight + 12;
  return {frame.right() - 20 - w, frame.center().y() - h / 2, w, h};
}

void MeetControlBar::paint(QPainter& painter, const QRectF& frame) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF centre = centreGroup(frame);
  controlBarCapsule(painter, centre, MeetColors::barGroup());
  // The 10 here and the 8 in the slot's top are the insets already counted in the group's width
  // and height; change them together or the controls sit off centre in the capsule.
  double x = centre.left() + 10;
  for (const MeetControls::Control& c : MeetControls::centre(micLive)) {
    const QRectF slot(x, centre.top() + 8, c.width, MeetControls::height);
    switch (c.kind) {
    case MeetControls::Kind::pill:
      MeetPill{c.small, c.symbol}.paint(painter, slot);
      break;
    case MeetControls::Kind::solo:
      MeetSolo{c.symbol, c.width, c.rotate, c.vertical}.paint(painter, slot);
      break;
    case MeetControls::Kind::leave:
      controlBarCapsule(painter, slot, MeetColors::leave());
      MeetGlyph::draw(painter, c.symbol, slot, 22, QFont::Normal, MeetColors::white());
      break;
    }
    x += c.width + MeetControls::centreSpacing;
  }

  const QRectF side = sideGroup(frame);
  controlBarCapsule(painter, side, MeetColors::barGroup());
  double sx = side.left() + 14;
  for (std::string_view symbol : meetSideSymbols) {
    // The slot repeats the insets and the gap used in `sideGroup`, so the last symbol ends 14
    // before the capsule's right edge.
    MeetGlyph::draw(painter, symbol, QRectF(sx, side.top() + 12, sideSymbolWidth, sideSymbolHeight),
                    19, QFont::Normal, MeetColors::foreground());
    sx += sideSymbolWidth + 6;
  }
  painter.restore();
}

} // namespace orv

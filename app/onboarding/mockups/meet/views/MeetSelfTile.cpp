/*
 * Paints the user's tile from back to front: shadow, body, avatar with its pulse ring, badge,
 * label and border. `speaking` switches the ring on or off at once, while `lit` fades between the
 * two badges and sets the border's width. Opacity changes multiply the painter's own and are
 * undone before the label, so a faded tile fades as a whole.
 */
#include "app/onboarding/mockups/meet/views/MeetSelfTile.h"

#include "app/onboarding/mockups/meet/views/MeetAvatar.h"
#include "app/onboarding/mockups/meet/views/MeetColors.h"
#include "app/onboarding/mockups/meet/views/MeetDemoTexts.h"
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"
#include "app/onboarding/mockups/meet/views/MeetPulseRing.h"
#include "app/onboarding/mockups/meet/views/MeetSpeakBars.h"
#include "app/onboarding/mockups/meet/views/MeetText.h"

#include <QPainter>

namespace orv {
namespace {

constexpr double selfTileCorner = 12;

// A soft drop shadow: widening rounded rectangles of falling strength.
void selfTileShadow(QPainter& painter, const QRectF& tile) {
  constexpr int layers = 3;
  constexpr double radius = 6;
  const QRectF base = tile.translated(0, 4);
  // The layers grow by 6, 4 and 2 points. Each has an alpha of 0.4 / 3, about 0.13; where all
  // three overlap they build up to about 0.35, and only the widest reaches the outer rim.
  for (int i = layers; i >= 1; --i) {
    const double grow = radius * i / layers;
    painter.setBrush(MeetColors::black(0.4 / layers));
    // The radius grows with the rectangle, 18 for the widest layer, so the corners stay
    // concentric.
    painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), selfTileCorner + grow,
                            selfTileCorner + grow);
  }
}

} // namespace

void MeetSelfTile::paint(QPainter& painter, const QRectF& frame, double t) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  selfTileShadow(painter, frame);
  painter.setBrush(MeetColors::tile());
  painter.drawRoundedRect(frame, selfTileCorner, selfTileCorner);

  const MeetAvatar avatar{MeetDemoTexts::selfInitial(), MeetColors::selfAvatar(), 60, 26};
  avatar.paint(painter, frame);
  MeetPulseRing{speaking}.paint(painter, avatar.disc(frame), t);

  // The badge at the top right: level bars while speaking, the muted microphone otherwise.
  const QRectF badge(frame.right() - 10 - 26, frame.top() + 10, 26, 26);
  const double opacity = painter.opacity();
  // At `lit` 0.25 the bars show at 0.25 and the muted badge at 0.75; at either end only one of
  // them is drawn.
  if (lit > 0) {
    painter.save();
    painter.setOpacity(opacity * std::min(1.0, lit));
    painter.translate(badge.center());
    // The bars' disc is 30 wide by design and is shrunk to the 26 wide badge, drawn about the
    // origin so that it stays centred.
    painter.scale(26.0 / 30, 26.0 / 30);
    const double side = MeetSpeakBars::side;
    // Active whatever `speaking` says, so the bars keep moving while they fade out.
    MeetSpeakBars{true}.paint(painter, QRectF(-side / 2, -side / 2, side, side), t);
    painter.restore();
  }
  if (lit < 1) {
    // Set from the opacity saved above, not from the current one, so the two fades don't multiply.
    painter.setOpacity(opacity * (1 - std::max(0.0, lit)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(MeetColors::mutedBadge());
    painter.drawEllipse(badge);
    MeetGlyph::draw(painter, "mic.slash.fill", badge, 12, QFont::Normal, MeetColors::white());
    painter.setOpacity(opacity);
  }

  MeetText::draw(painter, frame.adjusted(12, 0, -12, -8), Qt::AlignLeft | Qt::AlignBottom,
                 MeetDemoTexts::selfLabel(), MeetText::font(13), MeetColors::white());

  // The border lies inside the tile's edge.
  const double width = borderWidth * std::max(0.0, lit);
  // Qt draws a pen of width 0 as a one-pixel line, so at `lit` 0 the border has to be skipped.
  if (width > 0) {
    painter.setPen(QPen(MeetColors::speaking(), width));
    painter.setBrush(Qt::NoBrush);
    // A stroke straddles its path, so the path moves in by half the width: at 3 wide it is inset
    // 1.5 with radius 10.5, and its outer side follows the tile's edge.
    const double in = width / 2;
    painter.drawRoundedRect(frame.adjusted(in, in, -in, -in), selfTileCorner - in,
                            selfTileCorner - in);
  }
  painter.restore();
}

} // namespace orv

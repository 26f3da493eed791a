/*
 * Paints the logo as three fills that share one view box and one target frame, which keeps the
 * parts aligned at any size. The gradients are laid out over the whole frame too, not over each
 * part.
 */
#include "app/onboarding/mockups/mail/views/GmailLogo.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"

#include <QLinearGradient>
#include <QPainter>

#include <initializer_list>
#include <utility>

namespace orv {
namespace {

// A gradient between two unit points of `frame`.
QLinearGradient gmailLogoGradient(const QRectF& frame, QPointF from, QPointF to,
                                  std::initializer_list<std::pair<double, unsigned>> stops) {
  // With a frame at left 10 and 200 wide, a unit x of 0.5 becomes 10 + 0.5 * 200 = 110.
  const auto at = [&](QPointF u) {
    return QPointF(frame.left() + u.x() * frame.width(), frame.top() + u.y() * frame.height());
  };
  QLinearGradient g(at(from), at(to));
  for (const auto& [position, colour] : stops)
    g.setColorAt(position, GmailPalette::rgb(colour));
  return g;
}

} // namespace

void GmailLogo::paint(QPainter& painter, const QRectF& frame) const {
  // Limits the antialiasing hint to this call.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  GmailGlyph::fill(painter, GmailIcons::logoRightPost, box, frame,
                   gmailLogoGradient(frame, {0.5, 0.12}, {0.5, 1},
                                     {{0, 0x60D673},
                                      {0.17, 0x42C868},
                                      {0.39, 0x0EBC5F},
                                      {0.62, 0x00A9BB},
                                      {0.86, 0x3C90FF},
                                      {1, 0x3186FF}}));
  GmailGlyph::fill(painter, GmailIcons::logoLeftPost, box, frame, GmailPalette::rgb(0xFC413D));
  // Painted last because it overlaps the tops of both posts. The colour runs left to right; before
  // 0.08 and after 0.96 the gradient holds its end colours.
  GmailGlyph::fill(painter, GmailIcons::logoFlap, box, frame,
                   gmailLogoGradient(frame, {0, 0.5}, {1, 0.5},
                                     {{0.08, 0xFF63A0},
                                      {0.3, 0xFC413D},
                                      {0.65, 0xFC413D},
                                      {0.72, 0xFC5C30},
                                      {0.86, 0xFEB10C},
                                      {0.91, 0xFEC700},
                                      {0.96, 0xFFDB0F}}));
  painter.restore();
}

} // namespace orv

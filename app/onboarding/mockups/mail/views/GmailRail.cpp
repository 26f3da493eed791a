/*
 * Paints the rail as one column from the top down: a running `y` steps past each block, while the
 * blocks are centred on the same middle line. Two constant tables give the icons and the label
 * colours. The steps here add up to `contentHeight` in the header, so a changed size or gap must
 * be changed there as well.
 */
#include "app/onboarding/mockups/mail/views/GmailRail.h"

#include "app/onboarding/mockups/mail/views/GmailDot.h"
#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cstdint>

namespace orv {
namespace {

struct GmailRailItem {
  const char* d;
  bool active;
  bool dot;
};

constexpr std::array<GmailRailItem, 7> gmailRailItems{{
    {GmailIcons::inboxTray, true, true},
    {GmailIcons::starOutline, false, false},
    {GmailIcons::clock, false, false},
    {GmailIcons::paperPlane, false, false},
    {GmailIcons::document, false, true},
    {GmailIcons::shoppingBag, false, true},
    {GmailIcons::chevronDown, false, false},
}};

constexpr std::array<std::uint32_t, 12> gmailRailLabels{0xFAD165, 0xC2C2C2, 0x4986E7, 0x444746,
                                                        0xB3EFD3, 0x16A765, 0x444746, 0xFAD165,
                                                        0x444746, 0x16A765, 0x4A86E8, 0xFB4C2F};

// Indexes count from 0, so the eighth, eleventh and twelfth labels carry a dot.
bool gmailRailLabelHasDot(std::size_t i) {
  return i == 7 || i == 10 || i == 11;
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, fill);
}

} // namespace

void GmailRail::paint(QPainter& painter, double top) {
  const double mid = width / 2;
  double y = top + 8;
  const QRectF compose(mid - 28, y, 56, 56);
  fillRoundedRect(painter, compose, 16, GmailPalette::composeFill());
  GmailGlyph{GmailIcons::pencil, 24}.paint(painter, compose.center() - QPointF(12, 12),
                                           GmailPalette::navy());
  // 8 above, 56 for the button and 16 below make the 80 of the header.
  y += 56 + 16;

  for (const GmailRailItem& item : gmailRailItems) {
    const QRectF frame(mid - 16, y, 32, 32);
    // Radius 16 on a 32 square makes a full circle.
    if (item.active)
      fillRoundedRect(painter, frame, 16, GmailPalette::activeFill());
    GmailGlyph{item.d, 20}.paint(painter, frame.center() - QPointF(10, 10),
                                 item.active ? GmailPalette::navy() : GmailPalette::icon());
    if (item.dot)
      GmailDot::paint(painter, {frame.right() - 4 - GmailDot::size, frame.top() + 5});
    y += 32 + 4;
  }
  // Takes back the gap after the last icon: 7 * 36 - 4 = 248.
  y -= 4;

  y += 24;
  GmailGlyph{GmailIcons::plus, 20}.paint(painter, {mid - 10, y}, GmailPalette::icon());
  y += 20 + 14;

  // Each label steps 29, 20 for its frame and 9 for the gap; without the gap after the last, 12 *
  // 29 - 9 = 339.
  for (std::size_t i = 0; i < gmailRailLabels.size(); ++i) {
    const QRectF frame(mid - 16, y, 32, 20);
    GmailGlyph{GmailIcons::labelTag, 18}.paint(painter, frame.center() - QPointF(9, 9),
                                               GmailPalette::rgb(gmailRailLabels[i]));
    if (gmailRailLabelHasDot(i))
      GmailDot::paint(painter, {frame.right() - 3 - GmailDot::size, frame.top() - 1});
    y += 20 + 9;
  }
}

} // namespace orv

/*
 * Paints the top bar by moving `x` from the left edge past the menu and the logo group to the
 * search pill, then jumps to the account cluster, which is placed from the right. Everything is
 * centred on `midY`, half the bar's height, so the bar starts at the painter's y of 0.
 */
#include "app/onboarding/mockups/mail/views/GmailTopBar.h"

#include "app/onboarding/mockups/mail/views/GmailAppsGrid.h"
#include "app/onboarding/mockups/mail/views/GmailBox.h"
#include "app/onboarding/mockups/mail/views/GmailGear.h"
#include "app/onboarding/mockups/mail/views/GmailGemini.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailLogo.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

// The two rings lie outside `disc` and touch: the 3-wide one covers 0 to 3 beyond its edge, the
// 1.5-wide one 3 to 4.5. The caller must leave that room around the disc.
void paintGmailAvatar(QPainter& painter, const QRectF& disc) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(GmailPalette::canvas(), 3));
  painter.drawEllipse(disc.adjusted(-1.5, -1.5, 1.5, 1.5));
  painter.setPen(QPen(GmailPalette::outline(), 1.5));
  painter.drawEllipse(disc.adjusted(-3.75, -3.75, 3.75, 3.75));
  painter.setPen(Qt::NoPen);
  painter.setBrush(GmailPalette::avatar());
  painter.drawEllipse(disc);
  painter.restore();
  // Comes after `restore()`, as `draw()` sets a font and pen of its own.
  GmailText::draw(painter, disc, QCoreApplication::translate("GmailTopBar", "J"),
                  GmailText::font(16, QFont::Medium), Qt::white, Qt::AlignCenter);
}

} // namespace

void GmailTopBar::paint(QPainter& painter, double width) {
  const QColor& icon = GmailPalette::icon();
  const double midY = height / 2;
  double x = 8;
  GmailBox{GmailIcons::menu, 24, 48, 48}.paint(painter, {x, midY - 24}, icon);
  x += 48;

  // The logo group: a 174-wide frame, its content 8 in.
  const QRectF logo(x + 8, midY - 12.5, 32, 25);
  GmailLogo{}.paint(painter, logo);
  // The frame takes what is left of the group, 126 wide, so the name ends where the search pill
  // begins.
  GmailText::draw(painter, QRectF(logo.right() + 8, 0, 174 - 8 - 32 - 8, height),
                  QCoreApplication::translate("GmailTopBar", "Gmail"),
                  GmailText::font(22, QFont::Normal, -0.1), icon);
  x += 174;

  const QRectF search(x, midY - 24, searchWidth, 48);
  QPainterPath pill;
  pill.addRoundedRect(search, 24, 24);
  painter.fillPath(pill, GmailPalette::searchFill());
  GmailBox{GmailIcons::magnifier, 24, 48, 48}.paint(painter, search.topLeft() + QPointF(4, 0),
                                                    icon);
  // Starts 56 in and is 532 wide, ending at 588, just where the sliders' box begins.
  GmailText::draw(painter, QRectF(search.left() + 4 + 48 + 4, search.top(), 640 - 8 - 96 - 4, 48),
                  QCoreApplication::translate("GmailTopBar", "Search mail"), GmailText::font(16),
                  icon);
  GmailBox{GmailIcons::filterSliders, 24, 48, 48}.paint(
      painter, QPointF(search.right() - 4 - 48, search.top()), icon);

  // The account cluster keeps to the right edge; the spacer before it takes what is left.
  x = std::max(x + searchWidth, width - 8 - clusterWidth);
  const double top = midY - 24;
  GmailBox{GmailIcons::help, 24, 40, 48}.paint(painter, {x, top}, icon);
  // Each button has a slot 40 wide: a 24-point icon sits 8 in and the 22-point one 9 in, which
  // centres both.
  GmailGear::paint(painter, QRectF(x + 40 + 8, midY - 12, 24, 24), icon);
  GmailGemini::paint(painter, QRectF(x + 80 + 9, midY - 11, 22, 22));
  GmailAppsGrid::paint(painter, QRectF(x + 120 + 8, midY - 12, 24, 24), icon);
  paintGmailAvatar(painter, QRectF(x + 160 + 10, midY - 16, 32, 32));
}

} // namespace orv

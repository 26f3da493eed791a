/*
 * Draws the tab strip and the toolbar under it, in coordinates that start at the top's own corner,
 * so positions are fixed distances from the left or from the width. The tab, address field and
 * window buttons are drawn by their own classes in places worked out here, and the icon buttons
 * share one helper. omniboxFrame repeats the button spacing that paint uses, so a change to the
 * toolbar's buttons has to be made in both.
 */
#include "app/onboarding/mockups/views/ChromeBrowserTop.h"

#include "app/dictation/destination/WebHosts.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/mockups/views/AppTrafficLights.h"
#include "app/onboarding/mockups/views/ChromeColors.h"
#include "app/onboarding/mockups/views/ChromeTab.h"
#include "app/onboarding/mockups/views/Omnibox.h"

#include <QPainter>

#include <algorithm>

namespace orv {
namespace {

constexpr double browserStripHeight = 38;
constexpr double browserButton = 28;

// `x` is the left edge of the button's square while `centreY` is its middle; `points` sizes the
// symbol, not the square.
void browserButtonAt(QPainter& painter, const char* symbol, double x, double centreY, double points,
                     QFont::Weight weight) {
  SymbolGlyph::draw(painter, symbol,
                    QRectF(x, centreY - browserButton / 2, browserButton, browserButton), points,
                    weight, ChromeColors::iconGrey());
}

} // namespace

QString ChromeBrowserTop::address(AppScreenKind kind) {
  switch (kind) {
  case AppScreenKind::gmail:
    return QString::fromUtf8(WebHosts::gmail) + "/mail/u/0/#inbox";
  case AppScreenKind::whatsapp:
    return QString::fromUtf8(WebHosts::whatsAppWeb);
  case AppScreenKind::meet:
    return QString::fromUtf8(WebHosts::googleMeet) + "/abc-defg-hij";
  case AppScreenKind::claude:
    return QString::fromUtf8(WebHosts::claude) + "/new";
  }
  return {};
}

// For a width of 1200, left is 8 + 96 + 4 = 108 and right is 1200 - 108 = 1092, which leaves a
// field 984 wide.
QRectF ChromeBrowserTop::omniboxFrame(double width) {
  // Back, forward and reload (28 each, 4 apart) after 8 of padding, then 4 of the field's own.
  const double left = 8 + 3 * (browserButton + 4) + 4;
  // Menu, avatar (20 with 4 each side) and extensions, 4 apart, before 8 of padding.
  const double right = width - 8 - 3 * browserButton - 3 * 4 - 4;
  const double centre = browserStripHeight + browserStripHeight / 2;
  // Below a width of 216 the two ends would cross, so the field's width stops at 0.
  return {left, centre - Omnibox::height / 2, std::max(0.0, right - left), Omnibox::height};
}

void ChromeBrowserTop::paint(QPainter& painter, const QRectF& top, AppScreenKind kind) {
  painter.save();
  painter.translate(top.topLeft());
  const double w = top.width();
  // Tab strip; its items sit on its bottom edge.
  painter.fillRect(QRectF(0, 0, w, browserStripHeight), ChromeColors::tabStrip());
  // The tab is 34 high in a strip of 38, so it starts at 4 and meets the toolbar with no gap.
  const double tabTop = browserStripHeight - ChromeTab::size.height();
  AppTrafficLights::paint(painter, {14, tabTop + ChromeTab::size.height() / 2 - 6});
  // The tab starts after the margin of 14, the window buttons' 52 and a gap of 12. Its outline
  // flares 8 to the left of this frame, so 4 of that gap stay visible.
  ChromeTab::paint(painter, QRectF(QPointF(14 + 52 + 12, tabTop), ChromeTab::size), kind);
  const double stripButtonsY = browserStripHeight - 3 - browserButton / 2;
  browserButtonAt(painter, "plus", 14 + 52 + 12 + ChromeTab::size.width() + 4, stripButtonsY, 11,
                  QFont::Medium);
  browserButtonAt(painter, "chevron.down", w - 8 - browserButton, stripButtonsY, 10,
                  QFont::DemiBold);

  // Toolbar.
  const QRectF bar(0, browserStripHeight, w, height - browserStripHeight);
  painter.fillRect(bar, ChromeColors::white());
  const double y = bar.center().y();
  browserButtonAt(painter, "arrow.left", 8, y, 13, QFont::Normal);
  // The opacity holds for everything drawn after it, so it goes back to 1 once the forward arrow
  // is done.
  painter.setOpacity(0.45);
  browserButtonAt(painter, "arrow.right", 8 + 32, y, 13, QFont::Normal);
  painter.setOpacity(1);
  browserButtonAt(painter, "arrow.clockwise", 8 + 64, y, 13, QFont::Normal);
  Omnibox::paint(painter, omniboxFrame(w), address(kind));
  const double menuX = w - 8 - browserButton;
  const double avatarX = menuX - 4 - browserButton;
  browserButtonAt(painter, "puzzlepiece.extension", avatarX - 4 - browserButton, y, 13,
                  QFont::Normal);
  // The 20 point disc sits in a 28 point slot, with 4 free on each side.
  const QRectF avatar(avatarX + 4, y - 10, 20, 20);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ChromeColors::avatar());
  painter.drawEllipse(avatar);
  painter.setFont(Palette::font(10, QFont::DemiBold));
  painter.setPen(ChromeColors::white());
  painter.drawText(avatar, Qt::AlignCenter, ChromeTab::demoAccount().left(1).toUpper());
  // The menu's dots stand upright.
  painter.save();
  // The origin moves to the button's centre before the rotation, so the symbol turns in place; the
  // button is then drawn around that origin, from -14 with its middle at 0.
  painter.translate(menuX + browserButton / 2, y);
  painter.rotate(90);
  browserButtonAt(painter, "ellipsis", -browserButton / 2, 0, 13, QFont::Normal);
  painter.restore();
  painter.fillRect(QRectF(0, height - 0.5, w, 0.5), ChromeColors::black(0.1));
  painter.restore();
}

} // namespace orv

/*
 * Paints the inbox card from the top down: the toolbar, the tabs with a rule under them, then the
 * demo rows until the card is full. A running y carries the layout, as each row view reports the
 * height by which the next one moves down.
 */
#include "app/onboarding/mockups/mail/views/GmailCard.h"

#include "app/onboarding/mockups/mail/GmailRow.h"
#include "app/onboarding/mockups/mail/views/GmailBox.h"
#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailRowView.h"
#include "app/onboarding/mockups/mail/views/GmailShapes.h"
#include "app/onboarding/mockups/mail/views/GmailTab.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QCoreApplication>
#include <QPainter>

namespace orv {
namespace {

void paintGmailListToolbar(QPainter& painter, const QRectF& bar) {
  const QColor& icon = GmailPalette::icon();
  const double midY = bar.center().y();
  // Each icon's top is the bar's middle less half its size: 10 for a 20-point glyph, 9 for an
  // 18-point one, 20 for a 40-point box.
  GmailGlyph{GmailIcons::checkbox, 20}.paint(painter, {bar.left() + 20, midY - 10}, icon);
  GmailGlyph{GmailIcons::dropDown, 18}.paint(painter, {bar.left() + 38, midY - 9}, icon);
  GmailBox{GmailIcons::refresh, 20, 40, 40}.paint(painter, {bar.left() + 60, midY - 20}, icon);
  GmailBox{GmailIcons::moreVertical, 20, 40, 40}.paint(painter, {bar.left() + 100, midY - 20},
                                                       icon);
  // The right-hand group is placed backwards from the bar's right edge. In a bar 1072 wide the
  // right chevron's box starts at 1020, the left one's at 980, and the range text ends at 972.
  const double next = bar.right() - 12 - 40;
  GmailBox{GmailIcons::chevronRight, 20, 40, 40}.paint(painter, {next, midY - 20}, icon);
  painter.save();
  // The saved state limits the dimming to the left chevron; the text after it is drawn at full
  // strength.
  painter.setOpacity(painter.opacity() * 0.38);
  GmailBox{GmailIcons::chevronLeft, 20, 40, 40}.paint(painter, {next - 40, midY - 20}, icon);
  painter.restore();
  GmailText::draw(painter, QRectF(bar.left(), bar.top(), next - 40 - 8 - bar.left(), bar.height()),
                  QCoreApplication::translate("GmailCard", "1\u201350 of 2,318"),
                  GmailText::font(12), icon, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void GmailCard::paint(QPainter& painter, QPointF topLeft) const {
  // A small offered area makes the card's size zero or negative once the insets are taken off, and
  // then there is nothing to paint.
  if (size.width() <= 0 || size.height() <= 0)
    return;
  const QRectF card(topLeft, size);
  painter.save();
  const QPainterPath shape = GmailShapes::rounded(card, 16, 0);
  // Nothing but the white fill reaches the round top corners: a rectangle clip cuts the rows.
  painter.setClipRect(card, Qt::IntersectClip);
  painter.fillPath(shape, Qt::white);

  paintGmailListToolbar(painter, QRectF(card.left(), card.top(), card.width(), toolbarHeight));

  const double tabsTop = card.top() + toolbarHeight;
  // The titles are only marked for translation here and looked up in the loop below. Both places
  // must name the same "GmailCard" context, or the lookup finds no translation.
  const struct {
    const char* d;
    const char* title;
  } tabs[] = {{GmailIcons::inboxTray, QT_TRANSLATE_NOOP("GmailCard", "Primary")},
              {GmailIcons::tag, QT_TRANSLATE_NOOP("GmailCard", "Promotions")},
              {GmailIcons::people, QT_TRANSLATE_NOOP("GmailCard", "Social")},
              {GmailIcons::info, QT_TRANSLATE_NOOP("GmailCard", "Updates")}};
  double x = card.left();
  for (const auto& tab : tabs) {
    // The comparison is true for the first tab, since x starts as an exact copy of the card's left
    // edge and no width has been added yet.
    GmailTab{tab.d, QCoreApplication::translate("GmailCard", tab.title), x == card.left()}.paint(
        painter, {x, tabsTop});
    x += GmailTab::width;
  }
  // The rule takes the last point of the tab strip's height, so the first row starts right below
  // it.
  painter.fillRect(QRectF(card.left(), tabsTop + tabsHeight - 1, card.width(), 1),
                   GmailPalette::tabRule());

  double y = tabsTop + tabsHeight;
  for (const GmailRow& row : demoInboxRows()) {
    // A row that starts at or below the bottom edge ends the loop; one that starts above it and
    // runs over is painted and cut by the clip.
    if (y >= card.bottom())
      break;
    const GmailRowView view{row};
    view.paint(painter, {card.left(), y}, card.width());
    y += view.height();
  }
  painter.restore();
}

} // namespace orv

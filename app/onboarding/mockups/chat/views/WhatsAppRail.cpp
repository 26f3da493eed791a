/*
 * Paints the rail in one pass over a filled background. A running y places the upper icons and
 * dividers downwards from the top, while the last two icons are measured upwards from the bottom
 * edge. Each icon gets a square frame centred on the rail, and the helpers draw inside that frame.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppRail.h"

#include "app/onboarding/mockups/chat/views/WhatsAppMetaAIGlyph.h"
#include "app/onboarding/mockups/chat/views/WhatsAppMissedMark.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppStatusGlyph.h"
#include "app/onboarding/mockups/chat/views/WhatsAppSymbol.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

constexpr double railIconSide = 48, railSpacing = 6;

void railIcon(QPainter& p, const QRectF& frame, const char* symbol, double points,
              QFont::Weight weight = QFont::Normal) {
  WhatsAppSymbol::draw(p, symbol, frame, points, weight, WhatsAppPalette::railIcon());
}

// Fills a slot 13 high: 6 of space, the 1-unit line and 6 more. The caller adds that 13 to y
// itself, so the two must change together.
void railDivider(QPainter& p, double centreX, double y) {
  p.fillRect(QRectF(centreX - 22, y + 6, 44, 1), WhatsAppPalette::selected());
}

// Leaves its font and pen set on the painter; the save and restore in WhatsAppRail::paint undo
// them.
void unreadBadge(QPainter& p, const QRectF& frame) {
  const QFont font = WhatsAppPalette::font(11.5, QFont::Bold);
  const QString count = QStringLiteral("3");
  // The minimum of 19 equals the badge's height, so a narrow count gives a circle and a wider one
  // stretches it into a capsule.
  const double width = std::max(19.0, QFontMetricsF(font).horizontalAdvance(count) + 10);
  const QRectF badge(frame.right() - 1 - width, frame.top() + 3, width, 19);
  QPainterPath capsule;
  capsule.addRoundedRect(badge, 9.5, 9.5);
  p.fillPath(capsule, WhatsAppPalette::accent());
  p.setFont(font);
  p.setPen(WhatsAppPalette::onAccent());
  p.drawText(badge, Qt::AlignCenter, count);
}

} // namespace

void WhatsAppRail::paint(QPainter& p, const QRectF& rect) {
  p.save();
  p.fillRect(rect, WhatsAppPalette::raised());
  const double cx = rect.center().x();
  const auto frameAt = [&](double top) {
    return QRectF(cx - railIconSide / 2, top, railIconSide, railIconSide);
  };
  // Measured from the rail's top, the frames start at 14, 68, 122, 195, 249 and 322, with divider
  // slots at 176 and 303.
  double y = rect.top() + 14;
  // Chats, selected, with its unread badge.
  QRectF frame = frameAt(y);
  QPainterPath highlight;
  highlight.addRoundedRect(frame, 12, 12);
  p.fillPath(highlight, WhatsAppPalette::selected());
  WhatsAppSymbol::draw(p, "text.bubble", frame, 21, QFont::Normal, WhatsAppPalette::text());
  unreadBadge(p, frame);
  y += railIconSide + railSpacing;
  frame = frameAt(y);
  railIcon(p, frame, "phone", 21);
  // In the 48-wide frame the mark spans 31 to 40 across and 9 to 18 down, over the phone's upper
  // right.
  WhatsAppMissedMark::paint(p, QRectF(frame.right() - 8 - 9, frame.top() + 9, 9, 9));
  y += railIconSide + railSpacing;
  const QPointF statusCentre = frameAt(y).center();
  WhatsAppStatusGlyph::paint(p, QRectF(statusCentre - QPointF(13, 13), QSizeF(26, 26)));
  y += railIconSide + railSpacing;
  railDivider(p, cx, y);
  y += 13 + railSpacing;
  railIcon(p, frameAt(y), "archivebox", 21);
  y += railIconSide + railSpacing;
  railIcon(p, frameAt(y), "star", 21);
  y += railIconSide + railSpacing;
  railDivider(p, cx, y);
  y += 13 + railSpacing;
  const QPointF aiCentre = frameAt(y).center();
  WhatsAppMetaAIGlyph::paint(p, QRectF(aiCentre - QPointF(13, 13), QSizeF(26, 26)));
  // The spacer pushes media and settings to the bottom.
  const double settingsTop = rect.bottom() - 18 - railIconSide;
  // These frames start 120 and 66 above the bottom edge. The upper group ends at 370, so the two
  // stay apart while the rail is at least 490 high.
  railIcon(p, frameAt(settingsTop - railSpacing - railIconSide), "photo.on.rectangle", 20);
  railIcon(p, frameAt(settingsTop), "gearshape", 21, QFont::Light);
  p.fillRect(QRectF(rect.right() - 1, rect.top(), 1, rect.height()), WhatsAppPalette::separator());
  p.restore();
}

} // namespace orv

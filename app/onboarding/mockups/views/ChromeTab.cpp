/*
 * Draws the browser tab of a kind: the outline is filled first, then the icon, the title and the
 * close symbol go on top at fixed distances from the tab's sides. The demo account comes from one
 * function, so the mail title and the avatar's initial in the toolbar agree.
 */
#include "app/onboarding/mockups/views/ChromeTab.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/mockups/views/ChromeColors.h"
#include "app/onboarding/mockups/views/ChromeTabShape.h"
#include "app/onboarding/mockups/views/KitClaudeIcon.h"
#include "app/onboarding/mockups/views/KitGmailIcon.h"
#include "app/onboarding/mockups/views/KitMeetIcon.h"
#include "app/onboarding/mockups/views/KitWhatsAppIcon.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

QString ChromeTab::demoAccount() {
  return QStringLiteral("alex.rivera@gmail.com");
}

QString ChromeTab::title(AppScreenKind kind) {
  switch (kind) {
  case AppScreenKind::gmail:
    return QStringLiteral("Inbox (3) - %1 - Gmail").arg(demoAccount());
  case AppScreenKind::whatsapp:
    return QStringLiteral("WhatsApp");
  case AppScreenKind::meet:
    return QStringLiteral("Meet - abc-defg-hij");
  case AppScreenKind::claude:
    return QStringLiteral("Claude");
  }
  return {};
}

void ChromeTab::paint(QPainter& painter, const QRectF& tab, AppScreenKind kind) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The outline reaches 8 points past `tab` on both sides at the bottom, so the caller has to
  // leave room there.
  painter.fillPath(ChromeTabShape::path(tab), ChromeColors::white());
  // In a tab 232 wide the icon spans 12 to 28, the title 36 to 188 and the close symbol 208 to
  // 224.
  const QRectF icon(tab.left() + 12, tab.center().y() - 8, 16, 16);
  switch (kind) {
  case AppScreenKind::gmail:
    KitGmailIcon::paint(painter, icon);
    break;
  case AppScreenKind::whatsapp:
    KitWhatsAppIcon::paint(painter, icon);
    break;
  case AppScreenKind::meet:
    KitMeetIcon::paint(painter, icon);
    break;
  case AppScreenKind::claude:
    KitClaudeIcon::paint(painter, icon);
    break;
  }
  const QFont font = Palette::font(12, QFont::Normal);
  // The title is measured in the font it is drawn with; another font here would cut it too early
  // or let it overrun its room.
  const QString shown = QFontMetricsF(font).elidedText(title(kind), Qt::ElideRight, titleRoom);
  painter.setFont(font);
  painter.setPen(ChromeColors::darkText());
  painter.drawText(QRectF(icon.right() + 8, tab.top(), titleRoom, tab.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  const QRectF close(tab.right() - 8 - 16, tab.center().y() - 8, 16, 16);
  SymbolGlyph::draw(painter, "xmark", close, 9, QFont::DemiBold, ChromeColors::iconGrey());
  painter.restore();
}

} // namespace orv

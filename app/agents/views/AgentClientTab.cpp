/*
 * Draws one provider tab: a pill behind an icon and a name. The constructor fixes the name and
 * font, sizeHint measures them, and paintEvent repeats the same offsets, so the two must change
 * together.
 */
#include "app/agents/views/AgentClientTab.h"

#include "app/agents/views/AgentSymbol.h"
#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace orv {

AgentClientTab::AgentClientTab(AgentCLIProvider provider, std::string displayName,
                               std::optional<std::string> assetName, std::string symbolName,
                               QWidget* parent)
    : AgentPillButton(parent), provider_(provider), displayName_(std::move(displayName)),
      assetName_(std::move(assetName)), symbolName_(std::move(symbolName)) {
  setAccessibleName(QString::fromStdString(displayName_));
  setCheckable(false);
  setFont(toQFont(AppFont::bodyMedium));
}

// Left inset 12, icon 14, gap 6, then the name and a right inset of 12: a name 60 wide gives 104
// by 32.
QSize AgentClientTab::sizeHint() const {
  QFontMetrics metrics(font());
  int text = metrics.horizontalAdvance(QString::fromStdString(displayName_));
  return {12 + 14 + 6 + text + 12, 32};
}

void AgentClientTab::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half of the 0.5 pen falls outside the path, so the 0.25 inset keeps the outline within the
  // widget.
  QRectF shape = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
  if (isSelected() || hovering()) {
    painter.setPen(QPen(toQColor(AppColor::border), 0.5));
    // Selection wins over hovering when both hold.
    painter.setBrush(
        toQColor(isSelected() ? AppColor::surfaceSecondary : AppColor::surfaceTertiary));
    painter.drawRoundedRect(shape, 10, 10);
  }
  QColor text = toQColor(isSelected() ? AppColor::textPrimary : AppColor::textSecondary);
  // Centres the icon: at a height of 32, y is 9.
  int y = (height() - 14) / 2;
  painter.drawPixmap(12, y, 14, 14,
                     AgentSymbol::pixmap(symbolName_, toQColor(AppColor::textSecondary), 14));
  painter.setPen(text);
  painter.setFont(font());
  painter.drawText(QRect(12 + 14 + 6, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(displayName_));
}

} // namespace orv

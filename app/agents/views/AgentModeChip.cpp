/*
 * Paints a small pill showing a symbol and a short title for one of two connection modes. The mode
 * is fixed at construction and picks both symbol and title; the selected and hover flags come from
 * AgentPillButton, which repaints when they are set. sizeHint() and paintEvent() share the same
 * horizontal offsets and must change together.
 */
#include "app/agents/views/AgentModeChip.h"

#include "app/agents/views/AgentSymbol.h"
#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/views/QtTokens.h"

#include <QFontMetrics>
#include <QPainter>

namespace orv {
namespace {

const char* title(AgentConnectMode mode) {
  return mode == AgentConnectMode::mcp ? "MCP" : "CLI";
}
const char* symbol(AgentConnectMode mode) {
  return mode == AgentConnectMode::mcp ? "link" : "terminal";
}

} // namespace

AgentModeChip::AgentModeChip(AgentConnectMode option, QWidget* parent)
    : AgentPillButton(parent), option_(option) {
  setAccessibleName(option == AgentConnectMode::mcp ? "MCP server" : "Terminal command");
  setFont(toQFont(AppFont::captionMedium));
}

QSize AgentModeChip::sizeHint() const {
  QFontMetrics metrics(font());
  // Left padding, symbol, gap, title, right padding: a title 26 wide gives 8 + 11 + 4 + 26 + 8 =
  // 57.
  return {8 + 11 + 4 + metrics.horizontalAdvance(title(option_)) + 8, 24};
}

void AgentModeChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // An idle chip has no background; when it is both selected and hovered, the selected fill wins.
  if (isSelected() || hovering()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        toQColor(isSelected() ? AppColor::surfaceSecondary : AppColor::surfaceTertiary));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  QColor color = toQColor(isSelected() ? AppColor::textPrimary : AppColor::textTertiary);
  painter.drawPixmap(8, (height() - 11) / 2, 11, 11,
                     AgentSymbol::pixmap(symbol(option_), color, 11));
  painter.setPen(color);
  painter.setFont(font());
  painter.drawText(QRect(8 + 11 + 4, 0, width() - 23, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   title(option_));
}

} // namespace orv
